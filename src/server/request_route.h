// What an HTTP request's target asks for: a new room, a room by its code, the
// health check, or one of the page's files.
#pragma once

#include <string>
#include <string_view>

namespace tq::server {

struct RequestRoute {
  enum Kind { kNewRoom, kJoinRoom, kHealth, kFile, kNotFound } kind = kNotFound;
  std::string value;  // kJoinRoom: the code in upper case; kFile: the file's path under the page
};

// The route of a target such as "/room/a7k3mx9qrt2?x=1" (its query ignored).
// A code that cannot be one (docs/FRIEND.md), and a file path that could leave
// the page's folder (a dot segment, a backslash, an escape), route nowhere.
RequestRoute RouteOf(std::string_view target);

}  // namespace tq::server
