/* A wineserver that goes away, under Wine on Linux, ends the game like a lost display.
 *
 * Implements: WatchTheWineServer. Under Wine every window, message and wait
 *   goes through the wineserver. When it dies (killed, or crashed), Wine ends
 *   each thread that asks it something; but a thread that waits for it (the
 *   window thread inside GetMessageA) waits on a pipe that the process itself
 *   holds open, for ever: the game froze with its main thread gone, and no
 *   message. Here two threads of the game's own keep watch. One asks the
 *   server a question a few times a second (a wait on an event, with no
 *   timeout to wait out) and counts the answers; when the server is gone Wine
 *   ends that thread too. The other only sleeps and reads the count, neither
 *   of which asks the server (Wine sleeps in the kernel); when no answer
 *   the lost display's line and ends the process, by Linux's own calls,
 *   since every Windows call to do so would go to the missing server.
 * Limitations: only where Wine says it runs on Linux (wine_get_host_version),
 *   on x86-64, where a program's code may make Linux's calls itself. A
 *   server that stalls (stopped, not killed) for kSilentMs ends the game too.
 * Dependencies: kernel32 (CreateEventA, WaitForSingleObject, Sleep, threads), ntdll's wine_get_host_version, Linux's write and
 *   exit_group.
 */
#include "platform/win32/wine_server_watch.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>

namespace tq::platform {
namespace {

// No answer from the server for this long: it is gone. Far beyond any answer
// of a server that is merely busy.
constexpr ULONGLONG kSilentMs = 5000;
constexpr DWORD kAskEveryMs = 200;

std::atomic<unsigned long> gAnswers{0};

using HostVersion = void(CDECL*)(const char** sysname, const char** release);

bool UnderWineOnLinux() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  auto version = ntdll != nullptr
                     ? reinterpret_cast<HostVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_host_version")))
                     : nullptr;
  if (version == nullptr) return false;
  const char* sysname = nullptr;
  const char* release = nullptr;
  version(&sysname, &release);
  return sysname != nullptr && std::strcmp(sysname, "Linux") == 0;
}

#if defined(__x86_64__)
// Linux's calls made directly, past Wine: write (1) and exit_group (231); the
// registers are 64 bits wide (a Windows long is 32).
long long LinuxCall(long long number, long long a, long long b, long long c) {
  long long result;
  asm volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b), "d"(c) : "rcx", "r11", "memory");
  return result;
}

[[noreturn]] void EndForLostServer() {
  static const char kLine[] = "TQ-316 SPEED: the connection to the display was lost\n";
  LinuxCall(1, 2, reinterpret_cast<long long>(kLine), sizeof kLine - 1);
  for (;;) LinuxCall(231, 1, 0, 0);
}
#endif

}  // namespace

void WatchTheWineServer() {
#if defined(__x86_64__)
  if (!UnderWineOnLinux()) return;
  HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (never == nullptr) return;
  std::thread([never] {
    for (;;) {
      WaitForSingleObject(never, 0);  // one round trip to the server
      gAnswers.fetch_add(1);
      Sleep(kAskEveryMs);
    }
  }).detach();
  std::thread([] {
    // Counted in sleeps: Wine's tick count is the server's to keep.
    unsigned long seen = gAnswers.load();
    ULONGLONG silent = 0;
    for (;;) {
      Sleep(kAskEveryMs);
      if (const unsigned long answers = gAnswers.load(); answers != seen) {
        seen = answers;
        silent = 0;
      } else if ((silent += kAskEveryMs) > kSilentMs) {
        EndForLostServer();
      }
    }
  }).detach();
#endif
}

}  // namespace tq::platform
