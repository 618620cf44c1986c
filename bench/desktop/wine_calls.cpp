// wine_calls: what the Win32 calls of the game's picture loading cost under Wine, one by one.
//
// Usage: wine_calls.exe PICTURE_FOLDER [--rounds N]
// Reads every file of PICTURE_FOLDER (the game's res\chr) as the game's
// backend reads a file (CreateFileA, GetFileType, GetFileSize, ReadFile,
// CloseHandle), then makes each BMP's bitmap from the bytes already read, once
// as a device bitmap of the display's depth and once as a 32-bit DIB section,
// each selected into one memory DC, filled by StretchDIBits and selected into
// a DC of its own as a first draw does. Prints, as figure lines:
//   round_trip_us       one request to the Wine server that does nothing
//                       (a wait of no time on an unsignalled event), 1000 a round
//   open_us, type_us, size_us, read_us, close_us
//                       each call, per file (GetFileType is the first call that
//                       needs the file's descriptor, so it carries that request)
//   read_all_ms         the whole folder read, per round
//   ddb_all_ms, dib_all_ms  every bitmap made and first drawn each way, per round
// and a note of how many bitmaps differ, pixel for pixel, between the two ways
// (read back as 32-bit pixels). Needs no library of the game.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "figures.h"

namespace {

double NowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

struct Costs {
  std::vector<double> open, type, size, read, close;
};

std::vector<unsigned char> ReadTimed(const std::string& path, Costs& costs) {
  std::vector<unsigned char> bytes;
  const double a = NowMs();
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const double b = NowMs();
  if (h == INVALID_HANDLE_VALUE) return bytes;
  const DWORD type = GetFileType(h);
  const double c = NowMs();
  DWORD high = 0;
  const DWORD size = GetFileSize(h, &high);
  const double d = NowMs();
  DWORD got = 0;
  if (type == FILE_TYPE_DISK && high == 0 && size != INVALID_FILE_SIZE) {
    bytes.resize(size);
    if (!ReadFile(h, bytes.data(), size, &got, nullptr) || got != size) bytes.clear();
  }
  const double e = NowMs();
  CloseHandle(h);
  const double f = NowMs();
  costs.open.push_back((b - a) * 1000);
  costs.type.push_back((c - b) * 1000);
  costs.size.push_back((d - c) * 1000);
  costs.read.push_back((e - d) * 1000);
  costs.close.push_back((f - e) * 1000);
  return bytes;
}

// An 8-bit or smaller uncompressed BMP's header, its bits and its size; false for anything else.
bool Layout(const std::vector<unsigned char>& bytes, const BITMAPINFO** info, const void** bits, int* w,
            int* h) {
  if (bytes.size() < 14 + sizeof(BITMAPINFOHEADER) || bytes[0] != 'B' || bytes[1] != 'M') return false;
  *info = reinterpret_cast<const BITMAPINFO*>(bytes.data() + 14);
  DWORD offBits = 0;
  std::memcpy(&offBits, bytes.data() + 10, 4);
  const BITMAPINFOHEADER& header = (*info)->bmiHeader;
  if (header.biSize < sizeof header || header.biCompression != BI_RGB || header.biWidth <= 0) return false;
  *w = header.biWidth;
  *h = std::abs(header.biHeight);
  const std::size_t rowBytes = (static_cast<std::size_t>(*w) * header.biBitCount + 31) / 32 * 4;
  if (offBits >= bytes.size() || rowBytes * static_cast<std::size_t>(*h) > bytes.size() - offBits) return false;
  *bits = bytes.data() + offBits;
  return true;
}

HBITMAP Make(bool dibSection, int displayBits, HDC memory, const BITMAPINFO* info, const void* bits, int w, int h) {
  HBITMAP bitmap;
  if (dibSection) {
    BITMAPINFO section{};
    section.bmiHeader.biSize = sizeof section.bmiHeader;
    section.bmiHeader.biWidth = w;
    section.bmiHeader.biHeight = h;
    section.bmiHeader.biPlanes = 1;
    section.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    bitmap = CreateDIBSection(nullptr, &section, DIB_RGB_COLORS, &pixels, nullptr, 0);
  } else {
    bitmap = CreateBitmap(w, h, 1, static_cast<UINT>(displayBits), nullptr);
  }
  HGDIOBJ before = SelectObject(memory, bitmap);
  StretchDIBits(memory, 0, 0, w, h, 0, 0, w, h, bits, info, DIB_RGB_COLORS, SRCCOPY);
  SelectObject(memory, before);
  // A first draw: the bitmap in a DC of its own.
  HDC own = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(own, bitmap);
  SelectObject(own, previous);
  DeleteDC(own);
  return bitmap;
}

std::vector<unsigned> Pixels(HDC memory, HBITMAP bitmap, int w, int h) {
  std::vector<unsigned> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), out.data(), &info, DIB_RGB_COLORS);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: wine_calls PICTURE_FOLDER [--rounds N]\n");
    return 2;
  }
  const std::string folder = argv[1];
  int rounds = 3;
  if (argc >= 4 && std::strcmp(argv[2], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[3]));
  std::vector<std::string> paths;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "wine_calls: nothing in %s\n", folder.c_str());
    return 1;
  }
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) paths.push_back(folder + "\\" + found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);

  HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  const int displayBits = GetDeviceCaps(display, BITSPIXEL) * GetDeviceCaps(display, PLANES);
  HDC memory = CreateCompatibleDC(display);
  DeleteDC(display);

  std::vector<double> roundTrips, readAll, ddbAll, dibAll;
  Costs costs;
  int bitmaps = 0, differ = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < 1000; ++i) {
      const double a = NowMs();
      WaitForSingleObject(never, 0);
      roundTrips.push_back((NowMs() - a) * 1000);
    }
    const double start = NowMs();
    std::vector<std::vector<unsigned char>> files;
    for (const std::string& path : paths) files.push_back(ReadTimed(path, costs));
    readAll.push_back(NowMs() - start);

    for (bool dibSection : {false, true}) {
      std::vector<HBITMAP> made;
      const double begin = NowMs();
      for (const auto& bytes : files) {
        const BITMAPINFO* info;
        const void* bits;
        int w, h;
        made.push_back(Layout(bytes, &info, &bits, &w, &h)
                           ? Make(dibSection, displayBits, memory, info, bits, w, h) : nullptr);
      }
      (dibSection ? dibAll : ddbAll).push_back(NowMs() - begin);
      if (round == 0 && dibSection) {
        // Made again as device bitmaps, to compare pixel for pixel.
        for (std::size_t i = 0; i < files.size(); ++i) {
          const BITMAPINFO* info;
          const void* bits;
          int w, h;
          if (!made[i] || !Layout(files[i], &info, &bits, &w, &h)) continue;
          HBITMAP device = Make(false, displayBits, memory, info, bits, w, h);
          ++bitmaps;
          if (Pixels(memory, device, w, h) != Pixels(memory, made[i], w, h)) ++differ;
          DeleteObject(device);
        }
      }
      for (HBITMAP b : made) {
        if (b) DeleteObject(b);
      }
    }
  }
  std::printf("note: %zu files, display %d bits a pixel; %d of %d bitmaps differ between the two ways\n",
              paths.size(), displayBits, differ, bitmaps);
  tq::bench::PrintFigure("round_trip_us", roundTrips, "us");
  tq::bench::PrintFigure("open_us", costs.open, "us");
  tq::bench::PrintFigure("type_us", costs.type, "us");
  tq::bench::PrintFigure("size_us", costs.size, "us");
  tq::bench::PrintFigure("read_us", costs.read, "us");
  tq::bench::PrintFigure("close_us", costs.close, "us");
  tq::bench::PrintFigure("read_all_ms", readAll, "ms");
  tq::bench::PrintFigure("ddb_all_ms", ddbAll, "ms");
  tq::bench::PrintFigure("dib_all_ms", dibAll, "ms");
  return differ == 0 ? 0 : 1;
}
