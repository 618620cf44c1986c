// The keys drawn on the device picture as a table for the backends: where each
// lies and which virtual key it presses.
#include "drawn_keys.h"

#include <cstdio>
#include <string>

#include "platform/kit/drawn_keys.h"

namespace tq::resgen {

// Maps key legends to virtual-key codes and writes the resulting table in two forms, C++ source
// and plain text. Both writers use the same mapping and skip keys that yield 0, so for one layout
// they list the same keys in the same order. One-character legends are matched by character and
// longer ones as whole words; the style matters only for '.' and '/'.
int VirtualKeyOfDrawnKey(const KeyCap& key) {
  const std::string& l = key.legend;
  const bool pad = key.style == "light";
  if (l.size() == 1) {
    // Unsigned, because legend bytes 128 to 130 would be negative in a signed char and miss their
    // cases below.
    const unsigned char c = static_cast<unsigned char>(l[0]);
    if (c >= 'A' && c <= 'Z') return c;
    // '7' gives 0x60 + 7 = 0x67, whatever the key's style.
    if (c >= '0' && c <= '9') return 0x60 + (c - '0');  // the number pad's digits
    switch (c) {
      case 127: return 0x25;  // arrow left
      case 128: return 0x27;  // arrow right
      case 129: return 0x26;  // arrow up
      case 130: return 0x28;  // arrow down
      case '*': return 0x6A;
      case '+': return 0x6B;
      case '-': return 0x6D;
      case '.': return pad ? 0x6E : 0xBE;
      case '/': return pad ? 0x6F : 0xBF;
      case ',': return 0xBC;
      case ';': return 0xBB;
      case ':': return 0xBA;
      case '^': return 0xDE;
      default: return 0;  // ( ) = and the square root have no key of their own
    }
  }
  if (l == "SPACE") return 0x20;
  if (l == "ENTER") return 0x0D;
  if (l == "SHIFT") return 0x10;
  if (l == "INS") return 0x2D;
  if (l == "DEL") return 0x2E;
  return 0;
}

Bytes DrawnKeySource(const std::vector<KeyCap>& keys, const Bytes& skinFile) {
  std::string text =
      "// The keys drawn on the generated device picture (made by resgen_skin from the\n"
      "// keyboard layout): the picture's hash, and x, y, width, height and virtual key\n"
      "// of each drawn key that presses one.\n"
      "#include \"platform/kit/drawn_keys.h\"\n\n"
      "namespace tq::platform {\n\n"
      "namespace {\n\n";
  char line[96];
  // The hash covers the encoded file's bytes, not its pixels, so skinFile must be exactly the file
  // the backends will compare; encoding the same picture differently would change it.
  std::snprintf(line, sizeof line, "constexpr std::uint64_t kDrawnPictureHash = 0x%016llXull;\n",
                static_cast<unsigned long long>(platform::PictureHash(skinFile.data(), skinFile.size())));
  text += line;
  text += "constexpr DrawnKey kDrawnKeys[] = {\n";
  for (const KeyCap& k : keys) {
    const int vk = VirtualKeyOfDrawnKey(k);
    if (vk == 0) continue;
    // Even four ints of 11 characters each fit the 96-byte buffer, so no row is cut short.
    std::snprintf(line, sizeof line, "    {%d, %d, %d, %d, 0x%02X},\n", k.x, k.y, k.width, k.height, vk);
    text += line;
  }
  text += "};\n\n"
          "}  // namespace\n\n"
          "const DrawnKeyboard& GeneratedKeyboard() {\n"
          "  static const DrawnKeyboard keyboard{kDrawnPictureHash, kDrawnKeys};\n"
          "  return keyboard;\n"
          "}\n\n"
          "}  // namespace tq::platform\n";
  return Bytes(text.begin(), text.end());
}

Bytes DrawnKeyText(const std::vector<KeyCap>& keys) {
  std::string text =
      "# The keys drawn on the generated device picture (made by resgen_skin), in its pixels:\n"
      "# vk x y width height\n";
  char line[64];
  for (const KeyCap& k : keys) {
    const int vk = VirtualKeyOfDrawnKey(k);
    if (vk == 0) continue;
    // Rows put the key code first, unlike the generated C++ table, where it comes last.
    std::snprintf(line, sizeof line, "0x%02X %d %d %d %d\n", vk, k.x, k.y, k.width, k.height);
    text += line;
  }
  return Bytes(text.begin(), text.end());
}

}  // namespace tq::resgen
