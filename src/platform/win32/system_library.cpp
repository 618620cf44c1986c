/* System libraries of the Win32 backend opened when first needed.
 *
 * Implements: SystemLibrary (LoadLibraryA once, under a lock of its own,
 *   GetProcAddress per call), the three libraries the backend opens that way,
 *   and OpenWinmmInBackground, which opens winmm on a short-lived thread and
 *   raises the timer resolution to 1 ms there (Win32Process::exit gives it
 *   back when winmm is open).
 * Limitations: a library that cannot be opened stays closed: its functions
 *   are null, and their callers behave as without the feature (no sound, no
 *   JPEG or GIF picture). Until the background thread has raised the timer
 *   resolution, sleeps keep the system's default tick.
 * Dependencies: kernel32.
 */
#include "platform/win32/system_library.h"

#include <windows.h>

#include <mutex>

namespace tq::platform {
namespace {

// A lock per library would do, but they are few and open once.
std::mutex& OpeningLock() {
  static std::mutex& lock = *new std::mutex;
  return lock;
}

}  // namespace

void* SystemLibrary::handle() {
  // Opened for good: the library is never freed, so the handle, once there,
  // stays valid without the lock.
  static_assert(sizeof(HMODULE) == sizeof(void*));
  std::lock_guard hold(OpeningLock());
  HMODULE module = GetModuleHandleA(name_);
  if (module == nullptr) module = LoadLibraryA(name_);
  return module;
}

void* SystemLibrary::find(const char* name) {
  HMODULE module = static_cast<HMODULE>(handle());
  if (module == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}

SystemLibrary& Winmm() {
  static SystemLibrary library("winmm.dll");
  return library;
}

SystemLibrary& Ole32() {
  static SystemLibrary library("ole32.dll");
  return library;
}

SystemLibrary& OleAut32() {
  static SystemLibrary library("oleaut32.dll");
  return library;
}

void OpenWinmmInBackground() {
  HANDLE thread = CreateThread(
      nullptr, 64 * 1024,
      [](void*) -> DWORD {
        // The game's 5 ms and 10 ms pauses need a finer timer than the default tick.
        if (auto begin = Winmm().function<UINT(WINAPI*)(UINT)>("timeBeginPeriod")) begin(1);
        return 0;
      },
      nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread != nullptr) {
    CloseHandle(thread);
  } else if (auto begin = Winmm().function<UINT(WINAPI*)(UINT)>("timeBeginPeriod")) {
    begin(1);
  }
}

}  // namespace tq::platform
