// The process-wide collation and upper-casing used by the string operations.
#pragma once

#include "platform/platform.h"

namespace tq {

// Needs no system: code-0 bytes weigh nothing, everything else compares in plain
// byte order; toUpper changes only ASCII a..z.
platform::TextServices& PortableTextServices();

// A backend installs its own at start; until then the portable one is in use.
// The services must outlive every later string comparison.
void InstallTextServices(platform::TextServices& s);
platform::TextServices& CurrentTextServices();

}  // namespace tq
