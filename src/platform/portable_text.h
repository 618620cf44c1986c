// Text collation and case without a system locale, for the backends that have none of their own.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

// Code-0 bytes weigh nothing, everything else compares in plain byte order;
// toUpper changes only ASCII a..z.
TextServices& PortableTextServices();

}  // namespace tq::platform
