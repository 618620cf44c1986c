// The JPEG and GIF libraries, linked in or loaded at their first use (TQ_LOAD_CODECS).
//
// With TQ_LOAD_CODECS (the native build of the pixels library) they are
// opened by the names TQ_TURBOJPEG_SONAME and TQ_GIF_SONAME at the first
// picture of their kind, and kept to the end: the dynamic loader does not map
// and bind them at every start for pictures that the game never has. Without
// it (the browser build, the fuzzers), the linked functions themselves.
#include "platform/pixels/decode/codec_libraries.h"

#include <cstddef>

#ifdef TQ_LOAD_CODECS
#include <dlfcn.h>
#endif

namespace tq::platform {
namespace {

#ifdef TQ_LOAD_CODECS
// Every name found in the library, or false (the library is then left open:
// it is the system's, and unloading it gains nothing).
template <std::size_t N>
bool Find(const char* soname, const char* const (&names)[N], void* (&found)[N]) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  for (std::size_t i = 0; i < N; ++i) {
    found[i] = dlsym(library, names[i]);
    if (found[i] == nullptr) return false;
  }
  return true;
}

template <typename F>
F As(void* symbol) {
  return reinterpret_cast<F>(symbol);
}
#endif

}  // namespace

const JpegLibrary* TheJpegLibrary() {
#ifdef TQ_LOAD_CODECS
  static const JpegLibrary* const library = []() -> const JpegLibrary* {
    static const char* const kNames[] = {"tjInitDecompress", "tjDestroy", "tjDecompressHeader3", "tjDecompress2"};
    void* f[4] = {};
    if (!Find(TQ_TURBOJPEG_SONAME, kNames, f)) return nullptr;
    static const JpegLibrary table{As<decltype(JpegLibrary::initDecompress)>(f[0]),
                                   As<decltype(JpegLibrary::destroy)>(f[1]),
                                   As<decltype(JpegLibrary::decompressHeader3)>(f[2]),
                                   As<decltype(JpegLibrary::decompress2)>(f[3])};
    return &table;
  }();
  return library;
#else
  static const JpegLibrary kLinked{&::tjInitDecompress, &::tjDestroy, &::tjDecompressHeader3, &::tjDecompress2};
  return &kLinked;
#endif
}

const GifLibrary* TheGifLibrary() {
#ifdef TQ_LOAD_CODECS
  static const GifLibrary* const library = []() -> const GifLibrary* {
    static const char* const kNames[] = {"DGifOpen",    "DGifCloseFile",    "DGifGetRecordType",
                                         "DGifGetImageDesc", "DGifGetLine", "DGifGetExtension",
                                         "DGifGetExtensionNext", "DGifExtensionToGCB"};
    void* f[8] = {};
    if (!Find(TQ_GIF_SONAME, kNames, f)) return nullptr;
    static const GifLibrary table{As<decltype(GifLibrary::open)>(f[0]),
                                  As<decltype(GifLibrary::closeFile)>(f[1]),
                                  As<decltype(GifLibrary::getRecordType)>(f[2]),
                                  As<decltype(GifLibrary::getImageDesc)>(f[3]),
                                  As<decltype(GifLibrary::getLine)>(f[4]),
                                  As<decltype(GifLibrary::getExtension)>(f[5]),
                                  As<decltype(GifLibrary::getExtensionNext)>(f[6]),
                                  As<decltype(GifLibrary::extensionToGcb)>(f[7])};
    return &table;
  }();
  return library;
#else
  static const GifLibrary kLinked{&::DGifOpen,        &::DGifCloseFile,       &::DGifGetRecordType,
                                  &::DGifGetImageDesc, &::DGifGetLine,          &::DGifGetExtension,
                                  &::DGifGetExtensionNext, &::DGifExtensionToGCB};
  return &kLinked;
#endif
}

}  // namespace tq::platform
