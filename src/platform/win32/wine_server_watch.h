// Under Wine on Linux: a wineserver that goes away ends the game with the lost-display line.
// Limitations: Wine on x86-64 Linux only; on Windows and elsewhere it does nothing.
// Depends on: kernel32 (threads, events, Sleep), Wine's ntdll exports, only in the .cpp file.
#pragma once

namespace tq::platform {

// Before the window thread starts, while the server still answers: starts the
// watch when the game runs under Wine on Linux.
void WatchTheWineServer();

}  // namespace tq::platform
