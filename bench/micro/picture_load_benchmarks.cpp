// ImageObject::load of one glyph in each picture format, from files on disk as
// the game reads its pictures, decoded by the decoders the SDL build uses.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "glyph_pictures.h"
#include "image/image_object.h"
#include "micro_benchmarks.h"
#include "platform/headless/headless_platform.h"
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::bench {
namespace {

// A platform rooted at the folder of the written pictures. Loading needs no
// window, so the host's window thread is never started.
struct LoadRig {
  explicit LoadRig(const std::string& folder)
      : hp([&] {
          platform::HeadlessPlatform::Options o;
          o.root = folder;
          return o;
        }()),
        host(hp.platform()) {}
  platform::HeadlessPlatform hp;
  HostWindow host;
};

std::unique_ptr<LoadRig> rig;  // lives until the process ends

std::optional<platform::Bytes> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return platform::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteWhole(const std::string& path, const platform::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool Fail(const char* what) {
  std::fprintf(stderr, "micro_bench: %s\n", what);
  return false;
}

void Load(benchmark::State& state, const std::string& name, std::size_t fileBytes) {
  ImageObject image(rig->hp.platform(), rig->host);
  for (auto _ : state) {
    if (image.load(name) != 1) {
      state.SkipWithError("the picture did not load");
      return;
    }
    benchmark::DoNotOptimize(image.bitmap());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes));
}

}  // namespace

bool RegisterPictureLoadBenchmarks(const std::string& folder, const std::string& glyphBmp) {
  std::optional<platform::Bytes> bmp = ReadWhole(glyphBmp);
  if (!bmp) return Fail("cannot read the glyph picture");
  std::unique_ptr<platform::PixelSurface> glyph = platform::DecodeBmp(*bmp);
  if (!glyph) return Fail("the glyph picture is not a BMP");
  std::optional<platform::Bytes> gif = EncodeGif(*glyph);
  std::optional<platform::Bytes> jpeg = EncodeJpeg(*glyph);
  if (!gif || !jpeg) return Fail("cannot write the GIF and JPEG pictures");

  const struct {
    const char* benchmark;
    const char* file;
    const platform::Bytes& bytes;
    PictureKind kind;
    bool lossless;
  } pictures[] = {
      {"ImageObject/load_bmp", "glyph_bmp.g_", *bmp, PictureKind::Bmp, true},
      {"ImageObject/load_gif", "glyph_gif.g_", *gif, PictureKind::Gif, true},
      {"ImageObject/load_jpeg", "glyph_jpeg.g_", *jpeg, PictureKind::Jpeg, false},
  };
  rig = std::make_unique<LoadRig>(folder);
  for (const auto& p : pictures) {
    if (!WriteWhole(folder + "/" + p.file, p.bytes)) return Fail("cannot write into the folder");
    // Each must come back as the glyph, pixel for pixel where the format keeps them.
    ImageObject check(rig->hp.platform(), rig->host);
    if (check.load(p.file) != 1 || check.kind() != p.kind) {
      return Fail("a written picture does not load as its format");
    }
    // As it is drawn: an 8-bit bitmap is kept as its indices.
    const platform::Surface& loaded = *check.bitmap();
    platform::PixelSurface got(loaded.width(), loaded.height());
    rig->hp.platform().graphics.copy(loaded, {0, 0, loaded.width(), loaded.height()}, got, 0, 0);
    if (got.width() != glyph->width() || got.height() != glyph->height() ||
        (p.lossless && !std::ranges::equal(got.pixels(), glyph->pixels()))) {
      return Fail("a written picture loads as a different picture");
    }
    const std::string file = p.file;
    const std::size_t size = p.bytes.size();
    benchmark::RegisterBenchmark(p.benchmark, [file, size](benchmark::State& state) {
      Load(state, file, size);
    })->Unit(benchmark::kMicrosecond);
  }
  return true;
}

}  // namespace tq::bench
