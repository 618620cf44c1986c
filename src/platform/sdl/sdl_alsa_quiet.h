// Keeps the ALSA library from writing its diagnostics to stderr.
// Limitations: Linux only. Depends on: dlopen, libasound.so.2 when present.
#pragma once

namespace tq::platform {

// Call before SDL's audio starts. Does nothing where ALSA is not installed.
void QuietAlsaDiagnostics();

}  // namespace tq::platform
