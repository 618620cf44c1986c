// Whether the X server that DISPLAY names answers at all, asked on a connection of our own with a deadline.
// Limitations: local sockets and numeric TCP addresses only; other names are left to libX11.
// Depends on: POSIX sockets, only in the .cpp file.
#pragma once

#include <string>

namespace tq::platform {

// Waits up to this long for the first answer of a display.
inline constexpr int kDisplayAnswerMs = 5000;

// Empty when the X server that `display` (DISPLAY's value) names answers the
// start of a connection within kDisplayAnswerMs, or when it cannot be asked
// (a name libX11 resolves in ways of its own, a server that is not there:
// libX11 then says what is wrong); otherwise why not, as the end of "cannot
// open a display: ...". The connection that was answered is left open in
// `answered` (else -1), for the caller to close once its own connection is
// made: an X server whose last client leaves starts afresh, some 20 ms
// that the next connection would wait for.
std::string XDisplayUnanswered(const std::string& display, int& answered);

}  // namespace tq::platform
