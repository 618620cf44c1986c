// The Origin check before an upgrade. Origins compare without regard to case,
// as hosts and schemes do.
#include "origin_policy.h"

#include <algorithm>

namespace tq::server {
namespace {

// Decides by comparing whole strings, brought to lower case and stripped of trailing slashes.
// Allows goes from a missing header to loopback, then the request's own host, then the configured
// list, which the constructor normalises the same way so that plain equality is enough.
std::string Normalised(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

// http://localhost, http://127.0.0.1 and http://[::1], on any port or none.
bool IsLoopbackOrigin(std::string_view origin) {
  for (std::string_view host : {"http://localhost", "http://127.0.0.1", "http://[::1]"}) {
    if (!origin.starts_with(host)) continue;
    std::string_view rest = origin.substr(host.size());
    if (rest.empty()) return true;
    if (rest.front() != ':' || rest.size() < 2 || rest.size() > 6) continue;
    if (std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return true;
    }
  }
  return false;
}

}  // namespace

OriginPolicy::OriginPolicy(std::vector<std::string> allowed) {
  for (const auto& origin : allowed) allowed_.push_back(Normalised(origin));
}

bool OriginPolicy::Allows(bool has_origin, std::string_view origin, std::string_view host) const {
  if (!has_origin) return true;
  std::string given = Normalised(origin);
  if (IsLoopbackOrigin(given)) return true;
  std::string own_host = Normalised(host);
  if (!own_host.empty() && (given == "http://" + own_host || given == "https://" + own_host)) {
    return true;
  }
  return std::find(allowed_.begin(), allowed_.end(), given) != allowed_.end();
}

}  // namespace tq::server
