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
// A code of the wrong length or alphabet, and a file path that could leave
// the page's folder (a dot segment, a backslash, an escape), route nowhere.
RequestRoute RouteOf(std::string_view target);

// The code alphabet: 23456789 and the letters but I and O.
bool IsCodeCharacter(char c);
constexpr size_t kCodeLength = 11;  // the node letter and 10 random characters

}  // namespace tq::server
