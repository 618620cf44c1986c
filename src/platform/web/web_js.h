// The functions of the page's side of the browser backend (web_library.js),
// as the C++ side calls them. Every one runs on the game's own stack.
#pragma once

#include <cstdint>

extern "C" {

// The window: listeners for keys, focus, visibility and leaving the page, with
// the KeyboardEvent.code names of the keys the game maps, one per table row,
// separated by spaces (an empty name is a row the browser never reports).
void tq_web_open(const char* codes);
// Moves up to `max` pending events into `out`, three ints each (kind, a, b);
// returns how many it moved.
int tq_web_take_events(int* out, int max);
// Puts w x h RGBA pixels on the canvas at (x, y).
void tq_web_put(const std::uint8_t* rgba, int w, int h, int x, int y);
void tq_web_set_title(const std::uint8_t* text, int length);  // single-byte text
void tq_web_set_icon(const char* path);  // a picture file of the virtual file system
void tq_web_set_client_size(int w, int h);
void tq_web_fixed_frame();

// Sound: whether the page's audio context runs (browsers hold it until the
// first key or tap); and one wave played to its end, decoded on its first play
// from the given bytes and kept under `key` (bytes may be null once it is
// known). Returns 1 when it played, 0 when it could not; returns no later than
// `limitMs` after the start.
int tq_web_audio_running();
int tq_web_play_wave(const char* key, const std::uint8_t* bytes, int size, int limitMs);

// The process has ended: the page shows so and offers a new start.
void tq_web_ended(int code);

}  // extern "C"

namespace tq::platform::web {

// What tq_web_take_events reports.
enum EventKind : int { kPaint = 1, kFocus = 2, kBlur = 3, kKeyDown = 4, kKeyUp = 5, kClose = 6 };

}  // namespace tq::platform::web
