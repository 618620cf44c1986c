/* The window and the window thread of the Win32 backend.
 *
 * Implements: WindowSystem with a plain Win32 window on a thread of its own.
 *   - The window thread reads the screen size, registers the class "PROMPT",
 *     creates the window (sunken client edge, overlapped window, the system's
 *     default place and size), shows it and runs the message loop; when the
 *     loop ends (the quit message, or an error of GetMessageA) it ends the
 *     process with exit code 0.
 *   - The window procedure turns messages into WindowEvents: WM_CREATE,
 *     WM_PAINT (between BeginPaint and EndPaint), WM_DESTROY (then the quit
 *     message), and our private present message; focus changes and key
 *     messages are consumed; everything else goes to DefWindowProcA.
 *   - present sends the private message, so the window thread itself puts the
 *     rectangle on the window, under the BackBuffer's lock, before the caller
 *     goes on. Drawing into the
 *     window from the game thread works on Windows, but under Wine such
 *     drawing showed only once the window thread had handled a message; the
 *     sent message costs a fraction of a millisecond per draw.
 *   - The set-up calls of the game thread are plain calls on the window:
 *     Windows carries out SetWindowTextA, SendMessageA and SetWindowPos for
 *     another thread's window through that thread's message loop and returns
 *     when they are done.
 * Limitations: one window per process. The window is not DPI-aware, so on a
 *   scaled display Windows stretches it. The window class is never
 *   unregistered: the process ends with the window.
 * Dependencies: user32, gdi32, the backend's GdiSurface.
 */
#include "platform/own_surface.h"
#include "platform/win32/win32_window.h"

#include <windows.h>

#include <mutex>
#include <thread>

#include "platform/copy_clip.h"
#include "platform/win32/gdi_surface.h"

namespace tq::platform {
namespace {

constexpr UINT kPresentMessage = WM_APP + 1;  // lParam: the Presentation

// What the game thread asks the window thread to put on the window.
struct Presentation {
  const Surface* frame;
  std::mutex* frameLock;
  Rect rect;
};
constexpr WORD kSmallIconResource = 102;

// The one window's system, for the window procedure, which has no other way
// to reach it (the window is created without creation data).
std::atomic<Win32WindowSystem*> TheWindowSystem{nullptr};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32WindowSystem* system = TheWindowSystem.load();
  if (!system) return DefWindowProcA(hwnd, message, wParam, lParam);
  return system->handleMessage(hwnd, message, wParam, lParam);
}

HWND Window(const std::atomic<void*>& hwnd) { return static_cast<HWND>(hwnd.load()); }

}  // namespace

void Win32WindowSystem::startWindowThread(WindowEvents& events, const char* title) {
  events_ = &events;
  TheWindowSystem.store(this);
  std::thread([this, t = std::string(title ? title : "")] { runWindowThread(t); }).detach();
}

void Win32WindowSystem::runWindowThread(std::string title) {
  // Read once: the BackBuffer keeps this size even if the display changes later.
  screenW_.store(GetSystemMetrics(SM_CXSCREEN));
  screenH_.store(GetSystemMetrics(SM_CYSCREEN));

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.hIconSm = LoadIconA(nullptr, IDI_WINLOGO);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "PROMPT";
  RegisterClassExA(&wc);  // a failure shows in the window creation, which goes on regardless

  // WM_CREATE (and with it the BackBuffer) runs inside this call.
  HWND hwnd = CreateWindowExA(WS_EX_CLIENTEDGE, "PROMPT", title.c_str(), WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              nullptr, nullptr, instance, nullptr);
  if (hwnd) hwnd_.store(hwnd);
  ShowWindow(hwnd, SW_SHOW);

  MSG msg;
  for (;;) {
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;  // an error ends the loop like the quit message
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  process_.exit(0);
}

std::intptr_t Win32WindowSystem::handleMessage(void* window, unsigned message,
                                               std::uintptr_t wParam, std::intptr_t lParam) {
  HWND hwnd = static_cast<HWND>(window);
  // The first messages come before CreateWindowExA returns the handle.
  if (!hwnd_.load()) hwnd_.store(hwnd);
  switch (message) {
    case WM_CREATE:
      events_->onCreate();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      paintDc_ = BeginPaint(hwnd, &ps);
      events_->onPaint();
      paintDc_ = nullptr;
      EndPaint(hwnd, &ps);
      return 0;
    }
    case kPresentMessage: {
      const auto& shown = *reinterpret_cast<const Presentation*>(lParam);
      if (destroyed_) return 0;
      std::lock_guard hold(*shown.frameLock);
      blitToWindow(*shown.frame, shown.rect, shown.rect.x, shown.rect.y);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_KEYDOWN:
    case WM_CHAR:
      events_->onFocusOrKey();
      return 0;
    case WM_DESTROY:
      destroyed_ = true;
      events_->onDestroy();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

bool Win32WindowSystem::blitToWindow(const Surface& src, Rect from, int dx, int dy) {
  const auto& surface = OwnSurface<GdiSurface>(src);
  // The window clips what falls outside it; only the source needs clipping.
  std::optional<ClippedCopy> c = ClipCopy(from, dx, dy, surface.size(), std::nullopt);
  if (!c) return false;
  HWND hwnd = Window(hwnd_);
  HDC dc = static_cast<HDC>(paintDc_);
  const bool own = dc == nullptr;
  if (own) dc = GetDC(hwnd);
  if (!dc) return false;
  BOOL done = BitBlt(dc, c->dx, c->dy, c->from.w, c->from.h, static_cast<HDC>(surface.dc()),
                     c->from.x, c->from.y, SRCCOPY);
  if (own) ReleaseDC(hwnd, dc);
  return done != FALSE;
}

void Win32WindowSystem::present(const Surface& frame, std::mutex& frameLock, Rect r) {
  HWND hwnd = Window(hwnd_);
  Presentation shown{&frame, &frameLock, r};
  if (hwnd) SendMessageA(hwnd, kPresentMessage, 0, reinterpret_cast<LPARAM>(&shown));
}

void Win32WindowSystem::setTitle(const char* title) { SetWindowTextA(Window(hwnd_), title); }

void Win32WindowSystem::setSmallIcon() {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kSmallIconResource));
  SendMessageA(Window(hwnd_), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void Win32WindowSystem::setFixedFrame() {
  HWND hwnd = Window(hwnd_);
  LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  SetWindowLongA(hwnd, GWL_STYLE, style & ~static_cast<LONG>(WS_THICKFRAME | WS_MAXIMIZEBOX));
}

void Win32WindowSystem::placeTopLeft(int outerW, int outerH) {
  HWND hwnd = Window(hwnd_);
  // No SWP_NOZORDER: the window also comes to the top.
  SetWindowPos(hwnd, HWND_TOP, 0, 0, outerW, outerH, SWP_FRAMECHANGED);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
}

}  // namespace tq::platform
