/* Synchronous wave playback of the SDL backend.
 *
 * Implements: WavePlayer over an SDL audio device fed by a queue. The device is
 *   opened on the first sound (44100 Hz, signed 16-bit, mono; SDL converts to
 *   what the hardware wants), each file is read and converted to that format
 *   once and kept, and play returns once the device has taken the whole sound
 *   and played out its last buffer.
 * Limitations: only what SDL_LoadWAV reads (PCM, IEEE float, ADPCM, mu-law and
 *   A-law waves). When no device can be opened, no sound is ever tried again
 *   and every play returns false at once; SDL picks its dummy or disk driver
 *   only when the user asks for one with SDL_AUDIODRIVER. Starting the audio
 *   part of SDL on the game thread relies on the window thread having finished
 *   its own SDL start-up long before the first beep.
 * Dependencies: SDL2 (audio); libasound when SDL uses it (only to hush it).
 */
#include "platform/sdl/sdl_wave.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/sdl/sdl_alsa_quiet.h"

namespace tq::platform {

namespace {

constexpr int kRate = 44100;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr int kChannels = 1;
constexpr std::uint32_t kBytesPerSecond = kRate * kChannels * 2;
constexpr Uint16 kDeviceSamples = 512;  // about 12 ms
// A device that stops taking samples must not hold the game forever.
constexpr std::uint32_t kStallAllowanceMs = 1000;

std::uint32_t DurationMs(std::size_t bytes) {
  return static_cast<std::uint32_t>((bytes * 1000 + kBytesPerSecond - 1) / kBytesPerSecond);
}

void SleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

bool SdlWavePlayer::play(const std::string& programPath) {
  std::lock_guard lock(mutex_);
  const Samples* samples = load(files_.nativePath(programPath));
  if (samples == nullptr || !openDevice()) return false;
  const auto dev = static_cast<SDL_AudioDeviceID>(deviceId_);
  if (SDL_QueueAudio(dev, samples->data(), static_cast<Uint32>(samples->size())) != 0) return false;

  // Sleep in steps of the time the queue still holds rather than polling busily.
  const auto start = std::chrono::steady_clock::now();
  const auto giveUp = start + std::chrono::milliseconds(DurationMs(samples->size()) + kStallAllowanceMs);
  for (;;) {
    const Uint32 queued = SDL_GetQueuedAudioSize(dev);
    if (queued == 0) break;
    if (std::chrono::steady_clock::now() >= giveUp) {
      SDL_ClearQueuedAudio(dev);
      break;
    }
    SleepMs(std::max<std::uint32_t>(1, DurationMs(queued)));
  }
  // The queue empties when the device takes its last buffer, not when that
  // buffer has been heard.
  SleepMs(bufferMs_);
  return true;
}

const SdlWavePlayer::Samples* SdlWavePlayer::load(const std::string& nativePath) {
  if (auto it = cache_.find(nativePath); it != cache_.end()) return &it->second;

  SDL_AudioSpec file;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(nativePath.c_str(), &file, &buffer, &length) == nullptr) return nullptr;

  Samples converted;
  if (SDL_AudioStream* stream =
          SDL_NewAudioStream(file.format, file.channels, file.freq, kFormat, kChannels, kRate)) {
    if (SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
      converted.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
      const int got = SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size()));
      converted.resize(static_cast<std::size_t>(std::max(got, 0)));
    }
    SDL_FreeAudioStream(stream);
  }
  SDL_FreeWAV(buffer);
  // Missing and broken files are not kept, so that each play looks again.
  if (converted.empty()) return nullptr;
  return &cache_.emplace(nativePath, std::move(converted)).first->second;
}

bool SdlWavePlayer::openDevice() {
  if (device_ != Device::Untried) return device_ == Device::Open;
  device_ = Device::Failed;
  QuietAlsaDiagnostics();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;

  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = kFormat;
  want.channels = kChannels;
  want.samples = kDeviceSamples;
  want.callback = nullptr;  // fed through the queue
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  deviceId_ = dev;
  bufferMs_ = static_cast<std::uint32_t>((have.samples * 1000 + have.freq - 1) / have.freq);
  SDL_PauseAudioDevice(dev, 0);
  device_ = Device::Open;
  return true;
}

}  // namespace tq::platform
