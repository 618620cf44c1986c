// Serving the page's files: regular files inside the folder only, each with its
// type and the page's headers, asked for afresh by the browser every time, and
// compressed where the page was built with a gzip twin of the file.
#include "page_files.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/file_body.hpp>

#include "accept_encoding.h"
#include "http_session.h"

namespace tq::server {
namespace {

std::string_view TypeOf(const std::filesystem::path& file) {
  static const std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".css", "text/css"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  };
  std::string extension = file.extension().string();
  for (auto [ext, type] : kTypes) {
    if (ext == extension) return type;
  }
  return "application/octet-stream";
}

http::message_generator NotFound(const Request& request) {
  http::response<http::string_body> answer{http::status::not_found, request.version()};
  answer.set(http::field::content_type, "text/plain; charset=utf-8");
  SetPageHeaders(answer);
  answer.keep_alive(request.keep_alive());
  answer.body() = "Not found\n";
  answer.prepare_payload();
  return answer;
}

}  // namespace

PageFiles::PageFiles(const std::string& folder) {
  std::error_code error;
  if (!folder.empty()) root_ = std::filesystem::canonical(folder, error);
  if (error) root_.clear();
}

// The file's gzip twin beside it, made with the page (FILE.gz), when it is a
// regular file inside the folder and no older than the file; else empty.
std::filesystem::path PageFiles::Precompressed(const std::filesystem::path& file) const {
  std::error_code error;
  std::filesystem::path twin = std::filesystem::canonical(file.string() + ".gz", error);
  if (error || !Inside(twin) || !std::filesystem::is_regular_file(twin, error)) return {};
  const auto made = std::filesystem::last_write_time(twin, error);
  if (error) return {};
  const auto changed = std::filesystem::last_write_time(file, error);
  if (error || made < changed) return {};
  return twin;
}

bool PageFiles::Inside(const std::filesystem::path& file) const {
  auto [root_end, file_it] = std::mismatch(root_.begin(), root_.end(), file.begin(), file.end());
  return root_end == root_.end();
}

http::message_generator PageFiles::Answer(const Request& request, const std::string& path) const {
  if (root_.empty()) return NotFound(request);
  std::error_code error;
  // A link inside the folder may point out of it: only what lies inside is served.
  auto file = std::filesystem::canonical(root_ / path, error);
  if (error || !std::filesystem::is_regular_file(file, error) || !Inside(file)) return NotFound(request);

  // The gzip twin to a client that takes gzip: the same type, another encoding.
  std::filesystem::path sent = file;
  bool gzip = false;
  if (auto accept = request.find(http::field::accept_encoding); accept != request.end() && AcceptsGzip(accept->value())) {
    if (std::filesystem::path twin = Precompressed(file); !twin.empty()) {
      sent = twin;
      gzip = true;
    }
  }
  http::file_body::value_type body;
  beast::error_code open_error;
  body.open(sent.c_str(), beast::file_mode::scan, open_error);
  if (open_error) return NotFound(request);
  auto size = body.size();
  auto set_headers = [&](auto& answer) {
    answer.set(http::field::content_type, TypeOf(file));
    if (gzip) answer.set(http::field::content_encoding, "gzip");
    // Whether it is compressed goes by the request's Accept-Encoding.
    answer.set(http::field::vary, "Accept-Encoding");
    answer.set(http::field::cache_control, "no-cache");
    SetPageHeaders(answer);
    answer.keep_alive(request.keep_alive());
  };
  if (request.method() == http::verb::head) {
    http::response<http::empty_body> answer{http::status::ok, request.version()};
    set_headers(answer);
    answer.content_length(size);
    return answer;
  }
  http::response<http::file_body> answer{std::piecewise_construct, std::make_tuple(std::move(body)),
                                         std::make_tuple(http::status::ok, request.version())};
  set_headers(answer);
  answer.content_length(size);
  return answer;
}

}  // namespace tq::server
