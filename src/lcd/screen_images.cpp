// Loading the device picture, the empty panel and the glyph set at start-up.
#include "lcd/screen_images.h"

#include "lcd/image_roles.h"
#include "lcd/lcd_geometry.h"

namespace tq {

namespace {
constexpr const char* kDevicePath = "res\\chr\\TQ-316.g_";
constexpr const char* kPanelPath = "res\\chr\\c256.g_";
}  // namespace

std::string GlyphPath(int code) {
  std::string path = "res\\chr\\c000.g_";
  // Indexes 9 to 11 are the three zeros after "c"; code 65 gives "c065". Three digits hold codes 0
  // to 999 only.
  path[9] = static_cast<char>('0' + code / 100);
  path[10] = static_cast<char>('0' + (code / 10) % 10);
  path[11] = static_cast<char>('0' + code % 10);
  return path;
}

void loadGlyphSet(std::vector<ImageObject>& images) {
  for (int code = 0; code <= 255; ++code) {
    // A glyph that fails to load here has no bitmap, so drawing it does nothing, though putChar
    // still advances the cursor.
    if (images[code].load(GlyphPath(code)) == 1) images[code].bindToWindow();
  }
}

void loadScreenImages(std::vector<ImageObject>& images, LcdScreen& screen) {
  if (images[kDeviceSkin].load(kDevicePath) == 1) images[kDeviceSkin].bindToWindow();
  images[kDeviceSkin].draw(0, 0);
  if (images[kBlankLcd].load(kPanelPath) == 1) images[kBlankLcd].bindToWindow();
  screen.clear();
  // Once bound, this object copies BackBuffer pixels, so clear() must draw the empty panel first;
  // scrollUp later draws the row at the bottom.
  images[kBlankRow].capture(lcd::kOriginX, lcd::kOriginY, lcd::kColumns * lcd::kCell, lcd::kCell);
  loadGlyphSet(images);
}

std::vector<std::string> ScreenImagePaths() {
  // The blank row and scroll buffer are captured, so they have no path here.
  std::vector<std::string> paths = {kDevicePath, kPanelPath};
  for (int code = 0; code <= 255; ++code) paths.push_back(GlyphPath(code));
  return paths;
}

}  // namespace tq
