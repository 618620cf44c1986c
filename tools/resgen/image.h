// A plain 24-bit picture in memory, top row first, and the few paint operations the generators use.
#pragma once

#include <vector>

#include "lcd_look.h"

namespace tq::resgen {

class Image {
 public:
  Image(int width, int height, Rgb fill);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const { return pixels_[index(x, y)]; }
  // Writes outside the picture are dropped, so shapes may overhang its edge.
  void set(int x, int y, Rgb colour);
  // Mixes colour over the pixel; coverage runs from 0 (untouched) to 255 (replaced).
  void blend(int x, int y, Rgb colour, int coverage);

  void fillRect(int x, int y, int w, int h, Rgb colour);
  // Rounded rectangle with smoothed corners.
  void fillRoundRect(int x, int y, int w, int h, int radius, Rgb colour);
  // Copies all of src with its top-left corner at (x, y).
  void paste(const Image& src, int x, int y);

 private:
  int index(int x, int y) const { return y * width_ + x; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// Linear mix of a and b, weight from 0 (all a) to 255 (all b).
Rgb mix(Rgb a, Rgb b, int weight);

}  // namespace tq::resgen
