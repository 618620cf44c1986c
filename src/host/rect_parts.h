// Rectangles met and left over: what two rectangles share, and what of one lies outside the other.
#pragma once

#include <algorithm>
#include <array>

#include "platform/platform.h"

namespace tq {

inline bool IsEmpty(const platform::Rect& r) { return r.w <= 0 || r.h <= 0; }

// What both cover; empty when they do not meet.
inline platform::Rect Intersection(const platform::Rect& a, const platform::Rect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

inline bool Meet(const platform::Rect& a, const platform::Rect& b) { return !IsEmpty(Intersection(a, b)); }

// The parts of `a` outside `inside` (which lies within `a`): the bands above
// and below it across the whole width, and left and right of it beside it;
// `count` of them are not empty.
struct Outside {
  std::array<platform::Rect, 4> parts{};
  int count = 0;
};
inline Outside OutsideOf(const platform::Rect& a, const platform::Rect& inside) {
  Outside out;
  const auto add = [&out](platform::Rect r) {
    if (!IsEmpty(r)) out.parts[static_cast<std::size_t>(out.count++)] = r;
  };
  add({a.x, a.y, a.w, inside.y - a.y});
  add({a.x, inside.y + inside.h, a.w, a.y + a.h - (inside.y + inside.h)});
  add({a.x, inside.y, inside.x - a.x, inside.h});
  add({inside.x + inside.w, inside.y, a.x + a.w - (inside.x + inside.w), inside.h});
  return out;
}

}  // namespace tq
