// Progressive test JPEGs from libjpeg's compressor, with a scan script of our own.
#include "progressive_jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace tq::test {

platform::Bytes WriteProgressiveJpeg(int width, int height, const std::vector<std::uint8_t>& grey,
                                     int scans) {
  if (scans < 1 || scans > 505 || grey.size() != std::size_t(width) * height) {
    throw std::invalid_argument("WriteProgressiveJpeg");
  }
  std::vector<jpeg_scan_info> script;
  script.push_back({1, {0}, 0, 0, 0, 0});
  for (int k = 1; k <= 63; ++k) {
    script.push_back({1, {0}, k, k, 0, 7});
    for (int bit = 7; bit >= 1; --bit) script.push_back({1, {0}, k, k, bit, bit - 1});
  }
  script.resize(scans);

  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  c.err = jpeg_std_error(&errors);  // a failure ends the test program with libjpeg's message
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = width, c.image_height = height;
  c.input_components = 1, c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  c.optimize_coding = TRUE;  // one Huffman table per scan, fitted to it
  c.scan_info = script.data();
  c.num_scans = scans;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(grey.data() + std::size_t(c.next_scanline) * width);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  platform::Bytes jpeg(out, out + size);
  std::free(out);
  return jpeg;
}

}  // namespace tq::test
