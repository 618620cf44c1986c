// win32_title: the smallest Windows program that shows what the game shows at
// its title: a window of the game's class (the same class styles, icons, cursor
// and black brush) with the styles the game's window ends up with (sunken
// client edge, fixed frame, no maximise box), at the top-left corner with the
// game's outer size, and one paint of the same pixels. The floor of "process
// start to title screen drawn" under Wine.
//
// Usage: win32_title.exe FRAME   (a frame file of title_frame)
// One thread; runs until its window is closed or the process is killed.
#include <windows.h>

#include <cstdio>

#include "frame_file.h"

namespace {

tq::bench::Frame TheFrame;
BITMAPINFO FrameInfo{};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      SetDIBitsToDevice(dc, 0, 0, TheFrame.w, TheFrame.h, 0, 0, 0, TheFrame.h, TheFrame.pixels.data(),
                        &FrameInfo, DIB_RGB_COLORS);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !tq::bench::ReadFrame(argv[1], TheFrame)) {
    std::fprintf(stderr, "usage: win32_title.exe FRAME   (a frame file that could be read)\n");
    return 2;
  }
  FrameInfo.bmiHeader.biSize = sizeof FrameInfo.bmiHeader;
  FrameInfo.bmiHeader.biWidth = TheFrame.w;
  FrameInfo.bmiHeader.biHeight = -TheFrame.h;  // top-down rows
  FrameInfo.bmiHeader.biPlanes = 1;
  FrameInfo.bmiHeader.biBitCount = 32;
  FrameInfo.bmiHeader.biCompression = BI_RGB;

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
  RegisterClassExA(&wc);
  // The outer size of the game's window for this client size (its frame allowance).
  const DWORD style = WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
  HWND hwnd = CreateWindowExA(WS_EX_CLIENTEDGE, "PROMPT", "TQ-316 SPEED", style, 0, 0, TheFrame.w + 10,
                              TheFrame.h + 29, nullptr, nullptr, instance, nullptr);
  if (hwnd == nullptr) return 1;
  ShowWindow(hwnd, SW_SHOW);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
