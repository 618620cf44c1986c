// A walk over a JPEG file's markers that counts its scans without decoding any.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

// A real picture has fewer than 20 scans (a progressive colour picture some
// 10); each further scan costs another pass over every coefficient, so a file
// with more is refused before decoding starts.
constexpr int kMaxJpegScans = 32;

struct JpegScans {
  int scans = 0;       // start-of-scan markers met, up to one past the bound
  bool ended = false;  // the end-of-image marker was reached
};

// Walks from the start-of-image marker through the segments and the coded
// data between them (stuffed bytes and restart markers are data), and stops at
// the end-of-image marker, at the end of the bytes, or at the first scan past
// kMaxJpegScans. Nothing at all when the bytes do not start as a JPEG.
JpegScans CountJpegScans(const Bytes& bytes);

}  // namespace tq::platform
