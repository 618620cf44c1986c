// Every picture decoder of the library, for the backends that may meet any picture.
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::platform {

PictureDecoders AllPictureDecoders() { return {DecodeBmp, DecodeGif, DecodeJpeg}; }

}  // namespace tq::platform
