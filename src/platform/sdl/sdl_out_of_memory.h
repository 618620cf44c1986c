// Memory that runs out while the SDL backend starts or runs its display, told
// from a display that is gone. Depends on: SDL2, libX11 (through the dynamic
// loader), POSIX poll; only in the .cpp file.
#pragma once

namespace tq::platform {

// Before the window thread is made: when the address space left under
// `ulimit -v` is too little for the thread, SDL and the display's libraries to
// start, ends the process with the out-of-memory line. Those libraries do not
// all report a failed allocation (libX11 crashes on some, or calls it a lost
// connection), so too little room is refused here, where it can be told.
void EndUnlessRoomForTheDisplay();

// After SDL failed to start: ends the process with the out-of-memory line
// when that is the reason SDL gives.
void EndIfSdlRanOutOfMemory();

// For libX11's I/O error handler: true when the connection to the X server is
// still up, so that the error came from something else, an allocation that
// failed inside the library.
bool XConnectionStillUp(void* display);

}  // namespace tq::platform
