// What the browser game's entry reaches of its platform beyond the layer.
// Depends on: the backend's key state.
#pragma once

#include "platform/web/web_keys.h"

namespace tq::platform {

// The key state of ThePlatform() (made with it, never destroyed).
WebKeyState& TheWebKeys();

}  // namespace tq::platform
