// The JPEG and GIF libraries' functions that the decoders call, found when a decoder first needs them.
#pragma once

#include <gif_lib.h>
#include <turbojpeg.h>

namespace tq::platform {

// TurboJPEG's decompression.
struct JpegLibrary {
  decltype(&::tjInitDecompress) initDecompress;
  decltype(&::tjDestroy) destroy;
  decltype(&::tjDecompressHeader3) decompressHeader3;
  decltype(&::tjDecompress2) decompress2;
};

// giflib's reading.
struct GifLibrary {
  decltype(&::DGifOpen) open;
  decltype(&::DGifCloseFile) closeFile;
  decltype(&::DGifGetRecordType) getRecordType;
  decltype(&::DGifGetImageDesc) getImageDesc;
  decltype(&::DGifGetLine) getLine;
  decltype(&::DGifGetExtension) getExtension;
  decltype(&::DGifGetExtensionNext) getExtensionNext;
  decltype(&::DGifExtensionToGCB) extensionToGcb;
};

// The library, or null when it cannot be had: a picture of that kind then
// reads as damaged. Where the build loads them at run time (the desktop
// game: its own pictures are all bitmaps, so a start-up loads neither), the
// first call loads it, once, from any thread.
const JpegLibrary* TheJpegLibrary();
const GifLibrary* TheGifLibrary();

}  // namespace tq::platform
