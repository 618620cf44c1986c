/* The window and the window thread of the Win32 backend.
 *
 * Implements: WindowSystem with a plain Win32 window on a thread of its own.
 *   - The window thread reads the screen size, registers the class "PROMPT",
 *     creates the window (sunken client edge, overlapped window, at the
 *     top-left corner with the outer size the settings file asks for when
 *     the game said how to tell, else the system's default place and size),
 *     shows it and runs the message loop; when the
 *     loop ends (the quit message, or an error of GetMessageA) it ends the
 *     process with exit code 0.
 *   - The window procedure turns messages into WindowEvents: WM_CREATE,
 *     WM_PAINT (between BeginPaint and EndPaint), WM_DESTROY (then the quit
 *     message), and our private paint message; focus changes and key
 *     messages are consumed; everything else goes to DefWindowProcA.
 *   - repaintNow sends the private message, so the window thread itself has
 *     the host paint the rectangle before the caller goes on. Drawing into the
 *     window from the game thread works on Windows, but under Wine such
 *     drawing showed only once the window thread had handled a message; the
 *     sent message costs a fraction of a millisecond per draw.
 *   - The set-up calls of the game thread are plain calls on the window:
 *     Windows carries out SetWindowTextA, SendMessageA and SetWindowPos for
 *     another thread's window through that thread's message loop and returns
 *     when they are done.
 *   - On a display of a higher density (per-monitor DPI awareness, from the
 *     program's manifest) the client area is the game's size times a whole
 *     factor, GetDpiForWindow / 96 rounded down and at most what fits the
 *     monitor's work area, and every rectangle is enlarged by it with
 *     StretchBlt (COLORONCOLOR: nearest neighbour); the factor is picked again
 *     when the window moves to a monitor of another density (WM_DPICHANGED).
 *     At 96 DPI the window is exactly the designed one.
 *   - Under Wine, a wineserver that goes away ends the game with the lost
 *     display's line (wine_server_watch.cpp).
 *   - A mouse button (or a touch, which Windows hands on as the mouse) held
 *     on a key drawn on the generated device picture holds that key until it
 *     is let go or the window loses the focus; on a picture of the user's own
 *     the mouse does nothing.
 * Limitations: one window per process. Windows before 10 (no GetDpiForWindow)
 *   get the factor 1. The window class is never unregistered: the process
 *   ends with the window.
 * Dependencies: user32, gdi32, the backend's GdiSurface and key state, the
 *   drawn keys' table.
 */
#include "platform/win32/win32_window.h"

#include <windows.h>

#include <algorithm>
#include <thread>

#include "platform/kit/copy_clip.h"
#include "platform/kit/drawn_keys.h"
#include "platform/kit/own_surface.h"
#include "platform/win32/gdi_surface.h"
#include "platform/win32/wine_server_watch.h"

namespace tq::platform {
namespace {

constexpr UINT kPaintMessage = WM_APP + 1;  // lParam: the Rect to paint
// The window's class, known only to this backend and to checks of the window.
constexpr const char* kWindowClass = "PROMPT";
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

// The DPI at which the game's pixels are the screen's.
constexpr unsigned kBaseDpi = 96;

// Windows 10's per-monitor DPI calls, looked up so that older systems run too.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
template <typename Fn>
Fn User32(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

unsigned DpiOf(HWND hwnd) {
  static const auto get = User32<GetDpiForWindowFn>("GetDpiForWindow");
  const unsigned dpi = get != nullptr && hwnd != nullptr ? get(hwnd) : 0;
  return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

void Win32WindowSystem::expectOuterSize(std::function<Size()> expectedOuter) {
  expectedOuter_ = std::move(expectedOuter);
}

void Win32WindowSystem::startWindowThread(WindowEvents& events, const char* title) {
  events_ = &events;
  TheWindowSystem.store(this);
  WatchTheWineServer();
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
  wc.lpszClassName = kWindowClass;
  RegisterClassExA(&wc);  // a failure shows in the window creation, which goes on regardless

  // Where and at the outer size the game's set-up will ask for, when the game
  // said how to tell (with the sizing frame and maximise box that the set-up
  // takes away): moving and sizing a shown window later costs Wine a new
  // frame and a repaint. The system's default place and size otherwise.
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, w = CW_USEDEFAULT, h = CW_USEDEFAULT;
  if (expectedOuter_) {
    Size outer;
    {
      Win32Files::Quietly quietly;
      outer = expectedOuter_();
    }
    x = 0, y = 0, w = outer.w, h = outer.h;
  }
  // WM_CREATE (and with it the BackBuffer) runs inside this call.
  HWND hwnd = CreateWindowExA(WS_EX_CLIENTEDGE, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW,
                              x, y, w, h, nullptr, nullptr, instance, nullptr);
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
      events_->onPaint(wholeClient());
      paintDc_ = nullptr;
      EndPaint(hwnd, &ps);
      return 0;
    }
    case kPaintMessage:
      if (!destroyed_) events_->onPaint(*reinterpret_cast<const Rect*>(lParam));
      return 0;
    case WM_KILLFOCUS:
      keys_.releaseMouse();  // as keys are, when another window has the focus
      return 0;
    case WM_SETFOCUS:
    case WM_KEYDOWN:
    case WM_CHAR:
      return 0;  // consumed: the game polls the keys
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      SetCapture(hwnd);  // so that the button's release comes here wherever it is
      press(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      keys_.releaseMouse();
      ReleaseCapture();
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CAPTURECHANGED:
      keys_.releaseMouse();
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_DPICHANGED: {
      const int scale = scaleFor(HIWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      if (scale != scale_.exchange(scale) && outerW_.load() > 0) {
        resize(suggested->left, suggested->top);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    }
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
  const int n = scale_.load();
  BOOL done;
  if (n == 1) {
    done = BitBlt(dc, c->dx, c->dy, c->from.w, c->from.h, static_cast<HDC>(surface.dc()), c->from.x,
                  c->from.y, SRCCOPY);
  } else {
    // Every pixel a square of n x n: COLORONCOLOR keeps pixels, never blends them.
    SetStretchBltMode(dc, COLORONCOLOR);
    done = StretchBlt(dc, c->dx * n, c->dy * n, c->from.w * n, c->from.h * n, static_cast<HDC>(surface.dc()),
                      c->from.x, c->from.y, c->from.w, c->from.h, SRCCOPY);
  }
  if (own) ReleaseDC(hwnd, dc);
  return done != FALSE;
}

void Win32WindowSystem::repaintNow(Rect r) {
  HWND hwnd = Window(hwnd_);
  if (hwnd) SendMessageA(hwnd, kPaintMessage, 0, reinterpret_cast<LPARAM>(&r));
}

Rect Win32WindowSystem::wholeClient() const {
  RECT client{};
  GetClientRect(Window(hwnd_), &client);
  // As blitToWindow enlarges: a part of a pixel at the edge is a whole one.
  const int n = std::max(1, scale_.load());
  return {0, 0, (client.right + n - 1) / n, (client.bottom + n - 1) / n};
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
  outerW_.store(outerW);
  outerH_.store(outerH);
  scale_.store(scaleFor(DpiOf(hwnd)));
  resize(0, 0);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
}

int Win32WindowSystem::scaleFor(unsigned dpi) const {
  int factor = std::max(1, static_cast<int>(dpi / kBaseDpi));
  const auto [w, h] = client();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (factor > 1 && w > 0 && h > 0 &&
      GetMonitorInfoA(MonitorFromWindow(Window(hwnd_), MONITOR_DEFAULTTONEAREST), &monitor)) {
    const int workW = monitor.rcWork.right - monitor.rcWork.left, workH = monitor.rcWork.bottom - monitor.rcWork.top;
    factor = std::min(factor, std::max(1, std::min(workW / w, workH / h)));
  }
  return factor;
}

void Win32WindowSystem::resize(int left, int top) {
  HWND hwnd = Window(hwnd_);
  const int n = scale_.load();
  // No SWP_NOZORDER: the window also comes to the top.
  if (n == 1) {
    // The game's own outer size, as it asked for it.
    SetWindowPos(hwnd, HWND_TOP, left, top, outerW_.load(), outerH_.load(), SWP_FRAMECHANGED);
    return;
  }
  static const auto adjust = User32<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
  const Size client = this->client();
  RECT outer{0, 0, client.w * n, client.h * n};
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
  if (adjust != nullptr) {
    adjust(&outer, style, FALSE, exStyle, DpiOf(hwnd));
  } else {
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  }
  SetWindowPos(hwnd, HWND_TOP, left, top, outer.right - outer.left, outer.bottom - outer.top, SWP_FRAMECHANGED);
}

void Win32WindowSystem::press(int clientX, int clientY) {
  if (!deviceIsGenerated()) return;
  const int n = scale_.load();
  keys_.holdByMouse(DrawnKeyAt(GeneratedKeyboard(), clientX / n, clientY / n));
}

bool Win32WindowSystem::deviceIsGenerated() {
  if (!generatedDevice_) generatedDevice_ = ShowsGeneratedKeyboard(files_);
  return *generatedDevice_;
}

}  // namespace tq::platform
