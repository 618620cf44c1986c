// Routing a request target; anything it is unsure of becomes a 404.
#include "request_route.h"

namespace tq::server {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsSafePathCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '/';
}

// A path of plain names: no empty, "." or ".." segments, and no dotfiles.
bool IsPlainFilePath(std::string_view path) {
  if (path.empty() || path.size() > 200) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment.front() == '.') return false;
    for (char c : segment) {
      if (!IsSafePathCharacter(c)) return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

bool IsCodeCharacter(char c) {
  c = Upper(c);
  return (c >= '2' && c <= '9') || (c >= 'A' && c <= 'Z' && c != 'I' && c != 'O');
}

RequestRoute RouteOf(std::string_view target) {
  if (auto query = target.find('?'); query != std::string_view::npos) target = target.substr(0, query);
  if (target.empty() || target.front() != '/') return {};
  if (target == "/new") return {RequestRoute::kNewRoom, {}};
  if (target == "/health") return {RequestRoute::kHealth, {}};
  if (target.starts_with("/room/")) {
    std::string_view code = target.substr(6);
    if (code.size() != kCodeLength) return {};
    std::string upper(1, Upper(code.front()));
    if (upper.front() < 'A' || upper.front() > 'Z') return {};
    for (char c : code.substr(1)) {
      if (!IsCodeCharacter(c)) return {};
      upper += Upper(c);
    }
    return {RequestRoute::kJoinRoom, upper};
  }
  std::string_view path = target.substr(1);
  if (path.empty()) return {RequestRoute::kFile, "index.html"};
  if (!IsPlainFilePath(path)) return {};
  return {RequestRoute::kFile, std::string(path)};
}

}  // namespace tq::server
