// The browser page's files, served from one folder with the page's headers.
#pragma once

#include <boost/beast/http/message_generator.hpp>
#include <filesystem>
#include <string>

#include "connection.h"

namespace tq::server {

class PageFiles {
 public:
  // folder: where the page was built; empty serves nothing.
  explicit PageFiles(const std::string& folder);
  // GET or HEAD of a path already checked to be plain (see RouteOf); 404 when
  // there is no such regular file inside the folder. To a request that
  // accepts gzip, a file made with a twin FILE.gz beside it (by
  // scripts/lib/precompress_page.py, as the page is built) goes as that
  // twin, with Content-Encoding: gzip; every file's answer varies on
  // Accept-Encoding.
  http::message_generator Answer(const Request& request, const std::string& path) const;

 private:
  bool Inside(const std::filesystem::path& file) const;
  std::filesystem::path Precompressed(const std::filesystem::path& file) const;

  std::filesystem::path root_;
};

// The headers every answer of the page carries: it loads nothing from other
// origins, which isolates it (and gives its clock fine steps).
template <class Message>
void SetPageHeaders(Message& message) {
  message.set("Cross-Origin-Opener-Policy", "same-origin");
  message.set("Cross-Origin-Embedder-Policy", "require-corp");
}

}  // namespace tq::server
