// The functions of the page's side of the browser backend (web_library.js),
// as the C++ side calls them. Every one runs on the game's own stack.
#pragma once

#include <cstdint>

extern "C" {

// The window: listeners for keys, focus, visibility, the page's menus and
// leaving the page, with the KeyboardEvent.code names of the keys the game
// maps, one per table row, separated by spaces (an empty name is a row the
// browser never reports).
void tq_web_open(const char* codes);
// Moves up to `max` pending events into `out`, four numbers each (kind, a, b,
// at; page_events.h); returns how many it moved.
int tq_web_take_events(double* out, int max);
// The game's stack pauses (Asyncify) for `ms` milliseconds, or with ms < 0
// until an event is pending (at once if one is), with no timer. While a touch
// holds the browser's timers back, a timed wait ends on the page's own
// messages instead, on time.
void tq_web_wait(int ms);
// A file of the page's data file by its path (relative: to the working
// directory): its size, or -1 when the data file has no such file; and its
// bytes copied to `out`.
int tq_web_file_size(const char* path);
void tq_web_file_read(const char* path, std::uint8_t* out);
// Where this visit's tick count starts: a 32-bit number that differs between
// visits, as a computer's uptime does.
double tq_web_tick_start();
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

// The page's optional hooks (Module.tqPage.paused and .lcd): the game stands
// still (1) or goes on (0); the LCD's four rows, UTF-8 separated by line feeds.
void tq_web_paused(int paused);
// The LCD's rows and what the game's entry knows of them: the level, the total
// score, whether the GAME OVER screen or the title shows, and the deal (the
// seed) of the game played or about to be, NaN while unknown.
void tq_web_lcd(const char* rows, double level, double totalScore, int gameOver, int title, double deal);
// The game has just acted on a key whose card fits no pile (Module.tqPage.wrongKey).
void tq_web_wrong_key();
// Module.tqDeal as the page set it before the start, or NaN when it set none.
double tq_web_deal();

}  // extern "C"
