/* Text collation and case of the Win32 backend.
 *
 * Implements: TextServices with the system's own locale services:
 *   CompareStringA under the system default locale with no flags, both lengths
 *   given (so code-0 bytes, which have no collation weight, are ignored), and
 *   CharUpperBuffA, which upper-cases in the system's ANSI code page.
 * Limitations: strings of 2 GiB or more are compared by their first 2 GiB - 1
 *   bytes; when CompareStringA fails the strings count as different.
 * Dependencies: kernel32, user32.
 */
#include "platform/win32/win32_text.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace tq::platform {
namespace {

int Length(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

}  // namespace

int Win32TextServices::compare(const std::uint8_t* a, std::size_t na, const std::uint8_t* b,
                               std::size_t nb) {
  int r = CompareStringA(LOCALE_SYSTEM_DEFAULT, 0, reinterpret_cast<LPCSTR>(a), Length(na),
                         reinterpret_cast<LPCSTR>(b), Length(nb));
  if (r == 0) return -1;  // the comparison failed: the texts count as different
  return r - CSTR_EQUAL;
}

void Win32TextServices::toUpper(std::uint8_t* s, std::size_t n) {
  while (n > 0) {
    DWORD part = static_cast<DWORD>(std::min<std::size_t>(n, MAXDWORD));
    CharUpperBuffA(reinterpret_cast<LPSTR>(s), part);
    s += part;
    n -= part;
  }
}

}  // namespace tq::platform
