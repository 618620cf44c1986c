// The device picture, painted back to front: desk, case, faceplate, display window, trim, keys.
#include "device_skin.h"

#include <string_view>

#include "lcd_cell.h"
#include "pixel_text.h"

namespace tq::resgen {

namespace {

// Composes the device picture in a single image. Later painters cover what earlier ones drew, so
// the call order in paintDeviceSkin is the stacking order. The case and faceplate widths follow
// the skin size, while the bezel and lettering are placed from the panel's position. Keys come
// last, each painted in the style its name selects.
constexpr Rgb kDesk{28, 30, 34};
constexpr Rgb kCaseEdge{14, 15, 18};
constexpr Rgb kCaseBody{62, 64, 72};
constexpr Rgb kCaseHighlight{96, 99, 110};
constexpr Rgb kFaceplate{36, 38, 44};
constexpr Rgb kFaceplateRim{82, 85, 95};
constexpr Rgb kBezel{16, 16, 19};
constexpr Rgb kBezelRim{58, 60, 68};
constexpr Rgb kLettering{218, 221, 228};
constexpr Rgb kSubLettering{150, 154, 166};
constexpr Rgb kHole{12, 12, 14};

struct KeyStyle {
  std::string_view name;
  Rgb skirt, face, legend;
};

constexpr KeyStyle kKeyStyles[] = {
    {"dark", {30, 31, 36}, {74, 77, 88}, {236, 237, 240}},
    {"light", {120, 122, 130}, {192, 194, 201}, {28, 29, 34}},
    {"fn", {24, 44, 70}, {52, 88, 132}, {232, 236, 244}},
    {"accent", {110, 36, 26}, {184, 70, 50}, {250, 244, 238}},
};

// The pointer refers to the static style table, so it stays valid; null means the name is not
// listed.
const KeyStyle* findStyle(std::string_view name) {
  for (const KeyStyle& s : kKeyStyles)
    if (s.name == name) return &s;
  return nullptr;
}

void paintCase(Image& img) {
  img.fillRoundRect(6, 8, kSkinWidth - 12, kSkinHeight - 14, 34, {8, 8, 10});  // shadow on the desk
  // The edge has the shadow's size but lies 2 pixels left and 4 up, which leaves the shadow
  // showing at the right and bottom.
  img.fillRoundRect(4, 4, kSkinWidth - 12, kSkinHeight - 14, 32, kCaseEdge);
  img.fillRoundRect(6, 6, kSkinWidth - 16, kSkinHeight - 18, 30, kCaseHighlight);
  // The body leaves 2 pixels of highlight at the top and 1 on the other sides, as if lit from
  // above.
  img.fillRoundRect(7, 8, kSkinWidth - 18, kSkinHeight - 21, 29, kCaseBody);
}

void paintFaceplate(Image& img) {
  img.fillRoundRect(20, 20, kSkinWidth - 44, 236, 16, kFaceplateRim);
  // One pixel smaller on each side, so the fill before it remains as a thin rim.
  img.fillRoundRect(21, 21, kSkinWidth - 46, 234, 15, kFaceplate);
}

// The bezel frames the panel with an even border and a thin rim.
void paintDisplayWindow(Image& img) {
  constexpr int border = 18;
  const int x = kPanelX - border, y = kPanelY - border;
  const int w = kPanelWidth + 2 * border, h = kPanelHeight + 2 * border;
  img.fillRoundRect(x - 1, y - 1, w + 2, h + 2, 11, kBezelRim);
  img.fillRoundRect(x, y, w, h, 10, kBezel);
  img.paste(paintBlankPanel(), kPanelX, kPanelY);
}

void paintLettering(Image& img, const GlyphTable& font) {
  constexpr int nameScale = 3;
  const int nameY = 28;
  // The 18 repeats the bezel's border in paintDisplayWindow, so the name starts at the bezel's
  // left edge; change both together.
  drawText(img, kPanelX - 18, nameY, "TQ-316", font, nameScale, kLettering);
  const int subX = kPanelX - 18 + textWidth("TQ-316", nameScale) + 24;
  // Adding the difference in text heights makes the small lettering end level with the bottom of
  // the large name.
  drawText(img, subX, nameY + textHeight(nameScale) - textHeight(2), "POCKET COMPUTER", font, 2, kSubLettering);
  // Right-aligned with the panel; 24 pixels down clears the 18-pixel bezel and its rim.
  drawText(img, kPanelX + kPanelWidth - textWidth("DOT MATRIX LCD", 1), kPanelY + kPanelHeight + 24,
           "DOT MATRIX LCD", font, 1, kSubLettering);
}

// A speaker grille and a power slide switch fill the faceplate right of the display.
void paintFaceplateTrim(Image& img, const GlyphTable& font) {
  const int grilleX = 904, grilleY = 86;
  // Odd rows shift by 7, half the 14-pixel pitch, which staggers the holes.
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 9; ++col)
      img.fillRoundRect(grilleX + col * 14 + (row % 2) * 7, grilleY + row * 14, 7, 7, 3, kHole);

  const int slotX = 1080, slotY = 136, slotW = 150, slotH = 22;
  drawText(img, slotX, slotY - 20, "OFF", font, 2, kSubLettering);
  drawText(img, slotX + slotW - textWidth("ON", 2), slotY - 20, "ON", font, 2, kSubLettering);
  img.fillRoundRect(slotX, slotY, slotW, slotH, 8, kHole);
  // The knob ends 4 pixels before the slot's right end, under "ON", and overhangs the slot by 4
  // pixels above and below.
  img.fillRoundRect(slotX + slotW - 56, slotY - 4, 52, slotH + 8, 6, {120, 124, 134});
  img.fillRoundRect(slotX + slotW - 54, slotY - 2, 48, slotH + 4, 5, {170, 174, 184});
  for (int i = 0; i < 5; ++i) img.fillRect(slotX + slotW - 44 + i * 7, slotY + 2, 2, slotH - 4, {120, 124, 134});

  drawText(img, grilleX, grilleY + 7 * 14 + 8, "SOUND", font, 1, kSubLettering);
}

void paintKey(Image& img, const KeyCap& key, const KeyStyle& style, const GlyphTable& font) {
  // Same size as the skirt but 3 pixels lower, so only its bottom strip stays visible.
  img.fillRoundRect(key.x, key.y + 3, key.width, key.height, 7, {20, 21, 24});  // shadow
  img.fillRoundRect(key.x, key.y, key.width, key.height, 7, style.skirt);
  // The key top is lit from above: lighter face, inset more at the bottom.
  img.fillRoundRect(key.x + 3, key.y + 2, key.width - 6, key.height - 7, 5, mix(style.face, {255, 255, 255}, 40));
  // Starts one pixel below the lighter fill and ends at the same bottom, leaving a bright line
  // along the top.
  img.fillRoundRect(key.x + 3, key.y + 3, key.width - 6, key.height - 8, 5, style.face);

  // Legends of one character are drawn at double size, words at single size.
  const int scale = key.legend.size() == 1 ? 2 : 1;
  const int tx = key.x + (key.width - textWidth(key.legend, scale)) / 2;
  // Centred on the face rather than the whole key: the face starts 3 pixels down and is 8 shorter.
  // A key 30 high with text 14 high gets an offset of 3 + (22 - 14) / 2 = 7.
  const int ty = key.y + 3 + (key.height - 8 - textHeight(scale)) / 2;
  drawText(img, tx, ty, key.legend, font, scale, style.legend);
}

}  // namespace

SkinResult paintDeviceSkin(const GlyphTable& font, const std::vector<KeyCap>& keys) {
  SkinResult result{Image(kSkinWidth, kSkinHeight, kDesk), {}};
  Image& img = result.image;
  paintCase(img);
  paintFaceplate(img);
  paintDisplayWindow(img);
  paintLettering(img, font);
  paintFaceplateTrim(img, font);
  for (const KeyCap& key : keys) {
    const KeyStyle* style = findStyle(key.style);
    if (!style) {
      // The image returned along with an error is partial, holding the case, the trim and the keys
      // before this one, so check error before using it.
      result.error = "unknown key style '" + key.style + "'";
      return result;
    }
    paintKey(img, key, *style, font);
  }
  return result;
}

}  // namespace tq::resgen
