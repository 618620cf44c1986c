// Which pages may open a WebSocket to the server: the Origin header checked
// against the server's own address, localhost's and the allowed list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tq::server {

class OriginPolicy {
 public:
  explicit OriginPolicy(std::vector<std::string> allowed);

  // origin: the header's value, or nothing when the request has none (a
  // desktop client; browsers always send one with an upgrade). host: the
  // request's Host header, the address the page was loaded from.
  bool Allows(bool has_origin, std::string_view origin, std::string_view host) const;

 private:
  std::vector<std::string> allowed_;  // lower case, without a trailing slash
};

}  // namespace tq::server
