// Test JPEGs from TurboJPEG's compressor, and frame headers to spoil.
#include "jpeg_writer.h"

#include <turbojpeg.h>

#include <stdexcept>

namespace tq::test {

// Produces baseline JPEGs for the tests and can then falsify their declared size. WriteJpeg picks
// the pixel format and subsampling, compresses in memory and returns a copy of the result;
// SetJpegSize patches such a file in place, leaving its coded data as it was.
platform::Bytes WriteJpeg(JpegColours colours, int width, int height,
                          const std::vector<std::uint8_t>& samples) {
  int format = TJPF_RGB, subsampling = TJSAMP_420;
  switch (colours) {
    case JpegColours::Rgb420:
      break;
    case JpegColours::Rgb444:
      subsampling = TJSAMP_444;
      break;
    case JpegColours::Grey:
      format = TJPF_GRAY, subsampling = TJSAMP_GRAY;
      break;
    case JpegColours::Cmyk:
      format = TJPF_CMYK, subsampling = TJSAMP_444;
      break;
  }
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj, samples.data(), width, 0, height, format, &out, &size, subsampling,
                             95, TJFLAG_ACCURATEDCT);
  platform::Bytes jpeg;
  // The copy must come before tjFree, and the throw waits until buffer and handle are released.
  if (rc == 0) jpeg.assign(out, out + size);
  tjFree(out);
  tjDestroy(tj);
  if (rc != 0) throw std::runtime_error("tjCompress2 failed");
  return jpeg;
}

void SetJpegSize(platform::Bytes& jpeg, int width, int height) {
  // Walk the marker segments up to the baseline frame header.
  std::size_t at = 2;
  // The bound covers the bytes up to at + 8, the last one patched below.
  while (at + 9 <= jpeg.size() && jpeg[at] == 0xFF) {
    const std::size_t length = (jpeg[at + 2] << 8) | jpeg[at + 3];
    if (jpeg[at + 1] == 0xC0) {
      jpeg[at + 5] = height >> 8, jpeg[at + 6] = height & 0xFF;
      jpeg[at + 7] = width >> 8, jpeg[at + 8] = width & 0xFF;
      return;
    }
    // The length counts its own two bytes but not the marker's: 16 at offset 2 leads to offset 20.
    at += 2 + length;
  }
  throw std::runtime_error("no baseline frame header");
}

}  // namespace tq::test
