/* A look at the game's window from another process, for the Wine check.
 *
 * Finds the top-level window titled "TQ-316 SPEED" and prints, one "key=value"
 * a line, what the check compares: its class name, its title, whether its
 * sizing frame and maximise box are gone, its outer rectangle, and where its
 * client area lies on the screen (the screenshot's coordinates). Exit code 0
 * when the window was found, 1 when not.
 * With --dialog it looks for a message box of that title instead and also
 * prints its text; with --dialog --dismiss it then presses the box's OK
 * button, as a player would (a key sent through the X server needs the box
 * to have the focus first, which a loaded machine may not give in time).
 * Limitations: looks at the first window of that title only.
 * Dependencies: user32 (cross-built with MinGW-w64, run under Wine).
 */
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool dialog = argc > 1 && std::strcmp(argv[1], "--dialog") == 0;
  // A message box is of the dialog class; its text is the static control 0xFFFF.
  HWND hwnd = FindWindowA(dialog ? "#32770" : nullptr, "TQ-316 SPEED");
  if (!hwnd) {
    std::printf("found=0\n");
    return 1;
  }
  if (dialog) {
    char text[1024] = {};
    GetDlgItemTextA(hwnd, 0xFFFF, text, sizeof text);
    std::printf("text=%s\n", text);
    if (argc > 2 && std::strcmp(argv[2], "--dismiss") == 0) {
      PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
  }
  char name[256] = {};
  GetClassNameA(hwnd, name, sizeof name);
  char title[256] = {};
  GetWindowTextA(hwnd, title, sizeof title);
  LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  LONG exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  std::printf("found=1\n");
  std::printf("class=%s\n", name);
  std::printf("title=%s\n", title);
  std::printf("thickframe=%d\n", (style & WS_THICKFRAME) ? 1 : 0);
  std::printf("maximizebox=%d\n", (style & WS_MAXIMIZEBOX) ? 1 : 0);
  std::printf("minimizebox=%d\n", (style & WS_MINIMIZEBOX) ? 1 : 0);
  std::printf("clientedge=%d\n", (exStyle & WS_EX_CLIENTEDGE) ? 1 : 0);
  std::printf("outer=%ld,%ld,%ld,%ld\n", outer.left, outer.top, outer.right - outer.left,
              outer.bottom - outer.top);
  std::printf("client=%ld,%ld,%ld,%ld\n", origin.x, origin.y, client.right, client.bottom);
  return 0;
}
