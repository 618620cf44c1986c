// A system library of the Win32 backend opened when it is first needed, not by the loader at start.
#pragma once

namespace tq::platform {

// One DLL, opened once (LoadLibraryA) from any thread and kept to the end.
// Under Wine each DLL the loader maps at start costs the start several
// milliseconds (winmm, with the sound drivers, a dozen): those the game
// needs only later are opened by name instead.
class SystemLibrary {
 public:
  explicit constexpr SystemLibrary(const char* name) : name_(name) {}
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  // The function, the library opened first if need be; null when either is
  // missing.
  template <typename F>
  F function(const char* name) {
    return reinterpret_cast<F>(find(name));
  }
  // Opens it now, on the calling thread.
  void open() { (void)handle(); }

 private:
  void* handle();
  void* find(const char* name);

  const char* name_;
};

// The libraries and functions the backend opens this way.
SystemLibrary& Winmm();     // PlaySoundA, timeBeginPeriod, timeEndPeriod
SystemLibrary& Ole32();     // CreateStreamOnHGlobal
SystemLibrary& OleAut32();  // OleLoadPicture

// Opens winmm on a thread of its own and asks it for the 1 ms timer, as the
// window starts: the beeps need it by the title, and the loader's own start
// need not wait for it.
void OpenWinmmInBackground();

}  // namespace tq::platform
