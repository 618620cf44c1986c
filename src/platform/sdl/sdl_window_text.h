// Window titles of the SDL backend: the program's single-byte text as UTF-8.
// Limitations: bytes outside ASCII and the half-width katakana show as '?'.
// Depends on: nothing.
#pragma once

#include <string>

namespace tq::platform {

// ASCII stays as it is, the half-width katakana (161..223) become their
// Unicode forms, and any other byte becomes '?'. The text ends at a 0 byte.
std::string WindowTitleUtf8(const char* title);

}  // namespace tq::platform
