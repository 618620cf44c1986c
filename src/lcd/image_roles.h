// What each of the 260 ImageObjects is for.
#pragma once

namespace tq {

inline constexpr int kImageCount = 260;
inline constexpr int kBlankLcd = 256;     // the empty display panel
inline constexpr int kDeviceSkin = 257;   // the picture of the device, the window background
inline constexpr int kScrollBuffer = 258; // rows 1 to 3 while they scroll
inline constexpr int kBlankRow = 259;     // an empty row, captured at start-up

}  // namespace tq
