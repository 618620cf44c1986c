// Every picture decoder of the library, for the backends that may meet any picture.
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::platform {

// Bitmaps kept as their indices where they can be: the game's own pictures.
PictureDecoders AllPictureDecoders() {
  return {DecodeBmpKeepingIndices, AsPicture<DecodeGif>, AsPicture<DecodeJpeg>};
}

}  // namespace tq::platform
