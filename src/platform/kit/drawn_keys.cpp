// Whether the game shows the generated device picture, on which the drawn keys' table (skin/drawn_keys.cpp) holds.
#include "platform/kit/drawn_keys.h"

#include "platform/platform.h"

namespace tq::platform {

namespace {

// A device picture is a few hundred kilobytes; a file far larger is not ours.
constexpr std::size_t kMaxDevicePicture = 64u << 20;

}  // namespace

bool ShowsGeneratedKeyboard(Files& files) {
  const std::optional<Bytes> picture = files.readFile("res\\chr\\TQ-316.g_", kMaxDevicePicture);
  return picture && PictureHash(picture->data(), picture->size()) == GeneratedKeyboard().pictureHash;
}

}  // namespace tq::platform
