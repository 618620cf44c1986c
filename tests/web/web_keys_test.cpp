// Tests of the browser backend's keys: KeyboardEvent.code names through the
// shared key table, and the presses of the keyboard and the page's buttons
// shown to the game's own polls one after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/keyboard.h"
#include "platform/kit/physical_keys.h"
#include "platform/web/web_keys.h"

namespace tq::platform {
namespace {

using Source = WebKeyState::Source;

struct CodeCase {
  const char* code;
  int vk;  // 0: not a key of the game
};

TEST(WebKeyCodes, BrowserCodeNamesGiveTheVirtualKeysOfTheirPlaces) {
  const CodeCase cases[] = {
      {"KeyA", 0x41}, {"KeyZ", 0x5A}, {"Digit1", 0x31}, {"Digit0", 0x30}, {"Numpad0", 0x60},
      {"Numpad5", 0x65}, {"NumpadMultiply", 0x6A}, {"NumpadAdd", 0x6B},
      {"NumpadSubtract", 0x6D}, {"NumpadDecimal", 0x6E}, {"NumpadDivide", 0x6F},
      {"Enter", 0x0D}, {"NumpadEnter", 0x0D}, {"Space", 0x20}, {"Backspace", 0x08},
      {"ArrowLeft", 0x25}, {"ArrowUp", 0x26}, {"ArrowRight", 0x27}, {"ArrowDown", 0x28},
      {"ShiftLeft", 0x10}, {"ShiftRight", 0x10}, {"CapsLock", 0x14},
      // Punctuation by its place on a Japanese keyboard.
      {"Semicolon", 0xBB}, {"Quote", 0xBA}, {"Comma", 0xBC}, {"Minus", 0xBD},
      {"Period", 0xBE}, {"Slash", 0xBF}, {"BracketLeft", 0xC0}, {"BracketRight", 0xDB},
      {"Backslash", 0xDD}, {"Equal", 0xDE}, {"IntlYen", 0xDC}, {"IntlRo", 0xE2},
      // Keys the game has no use for, and names no browser sends.
      {"Backquote", 0}, {"F1", 0}, {"ControlLeft", 0}, {"Tab", 0}, {"NumLock", 0},
      {"keya", 0}, {"", 0},
  };
  for (const CodeCase& c : cases) {
    WebKeyState keys;
    keys.onKey(PhysicalKeyOfCode(c.code), true, Source::Keyboard, 0);
    keys.nextPoll(0);
    std::vector<int> held;
    for (int vk = 0; vk < 256; ++vk) {
      if (keys.isKeyDown(vk)) held.push_back(vk);
    }
    EXPECT_EQ(held, c.vk != 0 ? std::vector<int>{c.vk} : std::vector<int>{}) << c.code;
    EXPECT_EQ(keys.anyKeyDown(), c.vk != 0) << c.code;
  }
}

TEST(WebKeyCodes, EachNameBelongsToOneRow) {
  // The page finds a key's row by its name: a name given twice would hide a row.
  for (std::size_t row = 0; row < kPhysicalKeyCount; ++row) {
    if (kPhysicalKeys[row].code.empty()) continue;
    EXPECT_EQ(PhysicalKeyOfCode(kPhysicalKeys[row].code), static_cast<int>(row))
        << kPhysicalKeys[row].code;
  }
}

// A script of the game's pauses: at each, the page's events come in, the
// keys move on, and then (unless `poll` is false) the game polls its keys as
// the play loop does (Keyboard::readKey), reading the character `reads`
// ('\0' for none). Events are key rows with a sign: +row pressed, -row
// released, on the keyboard unless `button`.
struct Pause {
  std::vector<int> events;
  char reads = '\0';
  double at = -1;  // page time; -1: 5 ms after the last pause
  bool poll = true;
  bool button = false;
};

// +1 so that row 0 would have a sign too.
int Key(const char* code) { return PhysicalKeyOfCode(code) + 1; }

std::string Play(WebKeyState& keys, const std::vector<Pause>& script) {
  Keyboard keyboard(keys);
  keyboard.fillKeyMap();
  std::string read;
  double now = 0;
  for (const Pause& p : script) {
    now = p.at >= 0 ? p.at : now + 5;
    for (int e : p.events) {
      keys.onKey(std::abs(e) - 1, e > 0, p.button ? WebKeyState::Source::Button : WebKeyState::Source::Keyboard,
                 now);
    }
    keys.nextPoll(now);
    if (!p.poll) continue;
    const char c = keyboard.readKey()[0];
    read += c != '\0' ? c : '.';
  }
  return read;
}

// What the polls read, one character each ('.': no key).
std::string Reads(const std::vector<Pause>& script) {
  std::string want;
  for (const Pause& p : script) {
    if (p.poll) want += p.reads != '\0' ? p.reads : '.';
  }
  return want;
}

TEST(WebKeyQueue, EveryPressIsShownInTurnWithAKeyFreePollBetween) {
  const int one = Key("Digit1"), two = Key("Digit2");
  struct Case {
    const char* what;
    std::vector<Pause> script;
  };
  const Case cases[] = {
      {"a tap between two polls is held at the next and gone at the one after",
       {{{+one, -one}, '1'}, {{}}, {{}}}},
      {"a key held over many polls reads held throughout, then a key-free poll",
       {{{+one}, '1'}, {{}, '1'}, {{}, '1'}, {{-one}}, {{}}}},
      {"two quick taps both come, in their order",
       {{{+one, -one, +two, -two}, '1'}, {{}}, {{}, '2'}, {{}}}},
      {"a double tap of one key counts twice",
       {{{+one, -one, +one, -one}, '1'}, {{}}, {{}, '1'}, {{}}}},
      {"a tap while another key is held waits for its release",
       {{{+one}, '1'}, {{+two, -two}, '1'}, {{-one}}, {{}, '2'}, {{}}}},
      {"a press held over another's release still has its turn",
       {{{+one}, '1'}, {{+two}, '1'}, {{-one}}, {{}, '2'}, {{}, '2'}, {{-two}}, {{}}}},
      {"pauses without a poll (a level screen) move nothing on",
       {{{+one, -one}, '\0', -1, false}, {{}, '\0', -1, false}, {{}, '1'}, {{}}}},
      {"a tap let go of long before the game polls is dropped",
       {{{+one, -one}, '\0', 0, false}, {{}, '\0', 400, false}, {{}, '\0', 501}, {{}}}},
      {"... but not one let go of just before",
       {{{+one, -one}, '\0', 0, false}, {{}, '1', 500}, {{}}}},
      {"a tap waiting in line too long behind a held key is dropped",
       {{{+one}, '1', 0}, {{+two, -two}, '1', 10}, {{}, '1', 400}, {{-one}, '\0', 600}, {{}, '\0', 605}, {{}}}},
      {"a release of a key never pressed changes nothing", {{{-one}}, {{}}}},
      {"a second press of a held key is no new press",
       {{{+one, +one}, '1'}, {{-one}}, {{}}, {{}}}},
  };
  for (const Case& c : cases) {
    WebKeyState keys;
    EXPECT_EQ(Play(keys, c.script), Reads(c.script)) << c.what;
  }
}

TEST(WebKeyQueue, ShiftAndCapsLockReadAsHeldAndNeverTakeATurn) {
  const int shift = Key("ShiftLeft"), one = Key("Digit1");
  WebKeyState keys;
  // SHIFT alone reads no key and holds nothing up; SHIFT with 1 gives '!'.
  const std::vector<Pause> script = {{{+shift}}, {{+one, -one}, '!'}, {{-shift}}, {{}}};
  EXPECT_EQ(Play(keys, script), Reads(script));
  // Two SHIFT keys: SHIFT is held until both are up.
  WebKeyState two;
  EXPECT_EQ(Play(two, {{{+shift, +Key("ShiftRight"), -shift, +one, -one}, '!'}, {{}}, {{-Key("ShiftRight")}},
                      {{+one, -one}, '1'}}),
            "!..1");
}

TEST(WebKeyQueue, KeysOfBothSourcesQueueAlikeAndEachPressIsItsOwn) {
  const int three = Key("Digit3");
  WebKeyState keys;
  // 3 held on the keyboard, then tapped on a button: two presses of 3.
  std::vector<Pause> script = {{{+three}, '3'}, {{+three, -three}, '3', -1, true, true}, {{-three}}, {{}, '3'},
                               {{}}};
  EXPECT_EQ(Play(keys, script), Reads(script));
  // A button's release does not let go of the keyboard's press.
  WebKeyState other;
  EXPECT_EQ(Play(other, {{{+three}, '3'}, {{-three}, '3', -1, true, true}, {{}, '3'}}), "333");
}

TEST(WebKeyQueue, MorePressesThanTheQueueHoldsAreDropped) {
  std::vector<int> taps;
  for (std::size_t i = 0; i <= WebKeyState::kMaxPresses; ++i) {
    taps.push_back(+Key("KeyA"));
    taps.push_back(-Key("KeyA"));
  }
  WebKeyState keys;
  std::vector<Pause> script = {{taps, 'A'}};
  for (std::size_t i = 0; i < 2 * WebKeyState::kMaxPresses + 2; ++i) script.push_back({{}});
  const std::string read = Play(keys, script);
  EXPECT_EQ(std::count(read.begin(), read.end(), 'A'), static_cast<long>(WebKeyState::kMaxPresses)) << read;
}

TEST(WebKeyQueue, LosingTheFocusForgetsEveryPressButOwesTheKeyFreePoll) {
  const int one = Key("Digit1"), two = Key("Digit2");
  WebKeyState keys;
  EXPECT_EQ(Play(keys, {{{+one, -one, +two, -two}, '1'}}), "1");
  keys.releaseAll();
  EXPECT_FALSE(keys.anyKeyDown());
  // The 1 the game read must still be let go of for a poll before the 4 acts.
  const std::vector<Pause> after = {{{+Key("Digit4"), -Key("Digit4")}}, {{}, '4'}, {{}}};
  EXPECT_EQ(Play(keys, after), Reads(after));

  // Keys held at the loss: their late releases are harmless, new presses work.
  WebKeyState held;
  EXPECT_EQ(Play(held, {{{+one, +Key("ShiftLeft")}, '!'}}), "!");
  held.releaseAll();
  const std::vector<Pause> late = {{{-one, -Key("ShiftLeft")}}, {{+one}, '1'}, {{-one}}};
  EXPECT_EQ(Play(held, late), Reads(late));
}

TEST(WebKeyQueue, DroppingTheWaitingKeepsOnlyThePressShown) {
  const int one = Key("Digit1"), two = Key("Digit2"), three = Key("Digit3");
  WebKeyState keys;
  EXPECT_EQ(Play(keys, {{{+one, -one, +two, -two, +three}, '1'}}), "1");
  keys.dropWaiting();
  const std::vector<Pause> then = {{{}}, {{}}, {{-three}}, {{+two, -two}, '2'}, {{}}};
  EXPECT_EQ(Play(keys, then), Reads(then));
}

TEST(WebKeyQueue, BadRowsAndCodesChangeNothing) {
  WebKeyState keys;
  keys.onKey(-1, true, WebKeyState::Source::Keyboard, 0);
  keys.onKey(static_cast<int>(kPhysicalKeyCount), true, WebKeyState::Source::Keyboard, 0);
  keys.nextPoll(0);
  EXPECT_FALSE(keys.anyKeyDown());
  EXPECT_FALSE(keys.isKeyDown(-1));
  EXPECT_FALSE(keys.isKeyDown(256));
}

}  // namespace
}  // namespace tq::platform
