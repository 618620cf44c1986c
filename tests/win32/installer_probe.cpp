/* Steps the game's installer through its pages to the finish page, for the Wine check.
 *
 * Waits for the installer's window (its title starts with "TQ-316 SPEED"),
 * presses its Next button (control 1: Next, I Agree, Install) on each page
 * until the finish page shows (again after five seconds on one page, for a
 * press that came before the page could take it; never when the button says
 * Finish), waiting for each press to be taken, then prints, one "key=value" a line, the
 * finish page's text (line breaks as "|"), whether its control is visible,
 * and the control's rectangle on the screen (for the screenshot that shows
 * whether the text fits it); with --finish it then presses Finish. Exit code
 * 0 when the finish page was reached, 1 when not within 120 s.
 * Limitations: knows the finish page by the first words of its text. Wine's
 *   fonts are the process's own, so the text's size is left to the screenshot.
 * Dependencies: user32 (cross-built with MinGW-w64, run under Wine).
 */
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr wchar_t kFinishStart[] = L"TQ-316 SPEED is installed";

struct Search {
  HWND found = nullptr;
};

BOOL CALLBACK FindInstaller(HWND hwnd, LPARAM param) {
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, 256);
  if (IsWindowVisible(hwnd) && std::wcsncmp(title, L"TQ-316 SPEED", 12) == 0 &&
      GetDlgItem(hwnd, IDOK) != nullptr) {
    reinterpret_cast<Search*>(param)->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindFinishText(HWND hwnd, LPARAM param) {
  wchar_t start[64] = {};
  GetWindowTextW(hwnd, start, 64);
  if (std::wcsncmp(start, kFinishStart, std::wcslen(kFinishStart)) == 0) {
    reinterpret_cast<Search*>(param)->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// (GetWindowText reads another process's control without a message to it.)
std::wstring TextOf(HWND hwnd) {
  std::wstring text(4096, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// ASCII as it is, anything else as '?', line breaks as '|'.
std::string Narrow(const std::wstring& text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    line += text[i] == L'\n' ? '|' : text[i] < 128 ? static_cast<char>(text[i]) : '?';
  }
  return line;
}

// Presses a button of the installer as a click would, and waits until the
// installer has taken it: a press left waiting while a loaded machine kept the
// installer busy was taken by the page after it, and on the finish page that
// is Finish (the installer ended before its finish page could be read).
void Press(HWND installer) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(installer, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                      reinterpret_cast<LPARAM>(GetDlgItem(installer, IDOK)), SMTO_NORMAL, 60000, &result);
}

// A visible window's title and the texts of its controls, one line.
BOOL CALLBACK ListShown(HWND hwnd, LPARAM) {
  if (!IsWindowVisible(hwnd)) return TRUE;
  std::string line = "shown=" + Narrow(TextOf(hwnd));
  EnumChildWindows(
      hwnd,
      [](HWND child, LPARAM into) -> BOOL {
        const std::wstring text = TextOf(child);
        if (!text.empty()) *reinterpret_cast<std::string*>(into) += " | " + Narrow(text);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&line));
  std::printf("%s\n", line.c_str());
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const bool finish = argc > 1 && std::strcmp(argv[1], "--finish") == 0;
  HWND pressedOn = nullptr;  // the page whose Next was pressed last
  DWORD pressedAt = 0;
  for (DWORD start = GetTickCount(); GetTickCount() - start < 120000; Sleep(200)) {
    Search installer;
    EnumWindows(FindInstaller, reinterpret_cast<LPARAM>(&installer));
    if (installer.found == nullptr) continue;
    Search text;
    EnumChildWindows(installer.found, FindFinishText, reinterpret_cast<LPARAM>(&text));
    if (text.found == nullptr) {
      // The page inside the installer's window is a dialog of its own, made anew for each page.
      HWND page = FindWindowExW(installer.found, nullptr, L"#32770", nullptr);
      HWND next = GetDlgItem(installer.found, IDOK);
      const bool again = page == pressedOn && GetTickCount() - pressedAt > 5000;
      if (page != nullptr && (page != pressedOn || again) && IsWindowEnabled(next) && IsWindowVisible(next) &&
          TextOf(next) != L"&Finish") {
        Press(installer.found);
        pressedOn = page;
        pressedAt = GetTickCount();
      }
      continue;
    }
    // The page's controls are made before it is shown: read it once it shows.
    if (!IsWindowVisible(text.found)) continue;
    RECT rect{};
    GetWindowRect(text.found, &rect);
    std::printf("text=%s\n", Narrow(TextOf(text.found)).c_str());
    std::printf("visible=%d\n", IsWindowVisible(text.found) ? 1 : 0);
    std::printf("rect=%ld,%ld,%ld,%ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    std::fflush(stdout);
    if (finish) Press(installer.found);
    return 0;
  }
  // What showed instead, for the check's log: every visible top-level
  // window with the texts of its controls.
  std::printf("found=0\n");
  EnumWindows(ListShown, 0);
  return 1;
}
