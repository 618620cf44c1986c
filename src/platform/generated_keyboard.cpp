// The keys of the device picture that the build generated (drawn_keys.inc, made by resgen_skin).
#include "platform/drawn_keys.h"

namespace tq::platform {

namespace {

#include "drawn_keys.inc"

}  // namespace

const DrawnKeyboard& GeneratedKeyboard() {
  static const DrawnKeyboard keyboard{kDrawnPictureHash, kDrawnKeys};
  return keyboard;
}

}  // namespace tq::platform
