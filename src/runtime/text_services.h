// The collation and upper-casing that the string operations use: the platform's, once the program installs them.
#pragma once

#include "platform/platform.h"

namespace tq {

// The program installs its platform's text services before it compares any
// text; until then the portable ones of the platform layer are in use. The
// services must outlive every later string comparison.
void InstallTextServices(platform::TextServices& s);
platform::TextServices& CurrentTextServices();

}  // namespace tq
