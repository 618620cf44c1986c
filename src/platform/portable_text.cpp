// Text collation and case without a system locale, for the backends that have none of their own.
#include "platform/portable_text.h"

namespace tq::platform {
namespace {

class PortableText final : public TextServices {
 public:
  int compare(const std::uint8_t* a, std::size_t na, const std::uint8_t* b,
              std::size_t nb) override {
    std::size_t i = 0, j = 0;
    for (;;) {
      while (i < na && a[i] == 0) ++i;
      while (j < nb && b[j] == 0) ++j;
      if (i == na || j == nb) return (i == na ? 0 : 1) - (j == nb ? 0 : 1);
      if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
      ++i;
      ++j;
    }
  }

  void toUpper(std::uint8_t* s, std::size_t n) override {
    for (std::size_t i = 0; i < n; ++i) {
      if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<std::uint8_t>(s[i] - 'a' + 'A');
    }
  }
};

}  // namespace

TextServices& PortableTextServices() {
  // Never destroyed: the game thread may compare texts while the process ends.
  static PortableText& portable = *new PortableText;
  return portable;
}

}  // namespace tq::platform
