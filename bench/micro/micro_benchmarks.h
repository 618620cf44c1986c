// The micro-benchmarks' registration, shared by the headless and the SDL runner.
#pragma once

#include <string>

#include "lcd/lcd_screen.h"

namespace tq::bench {

// NumberToText and TextToNumber on a few representative values.
void RegisterNumberTextBenchmarks();

// putChar, print of a row, clear and scrollUp on the screen of a started-up
// program, which must live until the benchmarks have run. `realTime`: time by the wall
// clock, for backends whose drawing waits on another thread.
void RegisterScreenBenchmarks(LcdScreen& screen, bool realTime);

// A screen-sized BackBuffer made as the host makes it, and its memory's floor.
void RegisterBackBufferBenchmarks();

// ImageObject::load of a BMP, a GIF and a JPEG glyph written into `folder` at
// start, read through a headless platform rooted there. `glyphBmp` is the BMP
// file to start from. Returns false (with a message on stderr) when the
// pictures cannot be made.
bool RegisterPictureLoadBenchmarks(const std::string& folder, const std::string& glyphBmp);

}  // namespace tq::bench
