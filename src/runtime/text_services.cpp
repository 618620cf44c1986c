// The collation and upper-casing that the string operations use: the platform's, once the program installs them.
#include "runtime/text_services.h"

#include <atomic>

#include "platform/portable_text.h"

namespace tq {
namespace {

// Atomic only so that an install from another thread is still well defined.
std::atomic<platform::TextServices*>& Installed() {
  static std::atomic<platform::TextServices*> current{&platform::PortableTextServices()};
  return current;
}

}  // namespace

void InstallTextServices(platform::TextServices& s) { Installed().store(&s); }

platform::TextServices& CurrentTextServices() { return *Installed().load(); }

}  // namespace tq
