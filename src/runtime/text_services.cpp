// The portable text services and the process-wide choice between them and a backend's.
#include "runtime/text_services.h"

#include <atomic>

namespace tq {
namespace {

class PortableText final : public platform::TextServices {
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

// Atomic only so that a backend installing from another thread is still well defined.
std::atomic<platform::TextServices*>& Installed() {
  static std::atomic<platform::TextServices*> current{&PortableTextServices()};
  return current;
}

}  // namespace

platform::TextServices& PortableTextServices() {
  // Never destroyed: the game thread may compare texts while the process ends.
  static PortableText& portable = *new PortableText;
  return portable;
}

void InstallTextServices(platform::TextServices& s) { Installed().store(&s); }

platform::TextServices& CurrentTextServices() { return *Installed().load(); }

}  // namespace tq
