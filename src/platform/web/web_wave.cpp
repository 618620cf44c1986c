/* Synchronous wave playback of the browser backend.
 *
 * Implements: WavePlayer over the page's AudioContext. A wave file is read
 *   from the virtual file system and decoded by the browser on its first play,
 *   then kept decoded; play starts it and returns when it has ended (its
 *   "ended" event), or its length and one second more after the start if the
 *   event never comes. The game's stack waits meanwhile as in a sleep, and the
 *   page's events that came in are delivered after it. While the game is
 *   paused (the page hidden, a menu open) no sound starts: play waits until it
 *   goes on, as the clock stands still (a sound already playing plays to its
 *   end).
 * Limitations: while the audio context is not running (browsers hold it until
 *   the first key or tap on the page) every play returns false at once, so the
 *   game takes its silent pause instead. Whatever the browser cannot decode
 *   does not play; a file is tried again on the next play.
 * Dependencies: web_library.js (WebAudio), the backend's Files.
 */
#include "platform/web/web_wave.h"

#include "platform/web/web_js.h"

namespace tq::platform {

namespace {

// A wave file of the game is a fraction of a second; this is far more than any.
constexpr std::size_t kMaxWaveBytes = 16u << 20;
// How long a play may take beyond the sound's own length.
constexpr int kEndAllowanceMs = 1000;

}  // namespace

bool WebWavePlayer::play(const std::string& programPath) {
  // A beep due while the game is paused sounds when it goes on.
  window_.waitWhilePaused();
  if (tq_web_audio_running() == 0) return false;
  const std::string key = files_.nativePath(programPath);
  int played = 0;
  if (decoded_.count(key) != 0) {
    played = tq_web_play_wave(key.c_str(), nullptr, 0, kEndAllowanceMs);
  } else {
    std::optional<Bytes> file = files_.readFile(programPath, kMaxWaveBytes);
    if (!file || file->empty()) return false;
    played = tq_web_play_wave(key.c_str(), file->data(), static_cast<int>(file->size()),
                              kEndAllowanceMs);
    if (played != 0) decoded_.insert(key);
  }
  window_.deliverPending();
  return played != 0;
}

}  // namespace tq::platform
