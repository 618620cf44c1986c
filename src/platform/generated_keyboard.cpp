// The keys of the device picture that the build generated (drawn_keys.inc, made by resgen_skin).
#include "platform/drawn_keys.h"

#include "platform/platform.h"

namespace tq::platform {

namespace {

#include "drawn_keys.inc"

// A device picture is a few hundred kilobytes; a file far larger is not ours.
constexpr std::size_t kMaxDevicePicture = 64u << 20;

}  // namespace

const DrawnKeyboard& GeneratedKeyboard() {
  static const DrawnKeyboard keyboard{kDrawnPictureHash, kDrawnKeys};
  return keyboard;
}

bool ShowsGeneratedKeyboard(Files& files) {
  const std::optional<Bytes> picture = files.readFile("res\\chr\\TQ-316.g_", kMaxDevicePicture);
  return picture && PictureHash(picture->data(), picture->size()) == GeneratedKeyboard().pictureHash;
}

}  // namespace tq::platform
