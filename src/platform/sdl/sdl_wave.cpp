/* Synchronous wave playback of the SDL backend.
 *
 * Implements: WavePlayer over an SDL audio device fed by a queue. The device is
 *   opened on the first sound (44100 Hz, signed 16-bit, mono; SDL converts to
 *   what the hardware wants). Each file is read through Files (regular files of
 *   at most 4 MiB), its chunks and sample rate checked (wave_header.h), decoded
 *   by SDL from memory once and kept; each play converts it to the device's
 *   format and queues it a piece at a time, never much more than a fifth of a
 *   second ahead of the device, and returns once the device has played out the
 *   last piece. So the memory of a play stays small whatever the file's rate
 *   and length, and a sound lasts as long as its samples.
 * Limitations: only what SDL's wave loader reads (PCM, IEEE float, ADPCM,
 *   mu-law and A-law waves), at 1,000 to 384,000 Hz. When no device can be
 *   opened, no sound is ever tried again and every play returns false at once;
 *   SDL picks its dummy or disk driver only when the user asks for one with
 *   SDL_AUDIODRIVER. A device that stops taking samples for a second ends the
 *   sound there. Starting the audio part of SDL on the game thread relies on
 *   the window thread having finished its own SDL start-up long before the
 *   first beep.
 * Dependencies: SDL2 (audio); libasound when SDL uses it (only to hush it).
 */
#include "platform/sdl/sdl_wave.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "platform/sdl/wave_header.h"

namespace tq::platform {

namespace {

// On a machine with no sound card, SDL's ALSA driver tries the default device
// and libasound prints a screenful of configuration errors before SDL reports
// the failure. The game plays on silently, so those lines are only noise:
// libasound's error handler is replaced by one that says nothing (SDL loads the
// same shared library, so it meets this handler). ALSA's own diagnostics are
// lost for the whole process; SDL's error texts are not affected. Called
// before SDL's audio starts; does nothing where ALSA is not installed.
#if defined(__linux__)
// The shape of libasound's error handler: file, line, function, error, format, ...
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void SaysNothing(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaDiagnostics() {
  // Kept loaded for good, so that the handler outlives SDL unloading ALSA.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(&SaysNothing);
  }
}
#else
void QuietAlsaDiagnostics() {}
#endif

constexpr int kRate = 44100;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr int kChannels = 1;
constexpr std::uint32_t kBytesPerSecond = kRate * kChannels * 2;
constexpr Uint16 kDeviceSamples = 512;  // about 12 ms
// Far beyond the beeps (4 KB each): a 16-bit mono wave of 47 s at 44.1 kHz.
// SDL's decoded samples are at most four times the file (4-bit ADPCM).
constexpr std::size_t kMaxWaveFileBytes = std::size_t{4} << 20;
// How far ahead of the device the queue is kept, and the piece of converted
// sound taken from the converter at a time.
constexpr Uint32 kAheadBytes = kBytesPerSecond / 5;
constexpr int kPieceBytes = 8192;
// The sample frames handed to the converter at a time. SDL 2.26's converter
// drops part of its output when it resamples more than some 550 frames handed
// over at once (the 100 ms beep at 22,050 Hz came out 77 ms long); in pieces of
// this size a sound comes out as long as its samples, give or take the
// resampler's few milliseconds of filter.
constexpr std::size_t kFramesPerPut = 256;
// A device that stops taking samples must not hold the game forever.
constexpr std::uint32_t kStallAllowanceMs = 1000;

using WallClock = std::chrono::steady_clock;

std::uint32_t DurationMs(std::size_t bytes) {
  return static_cast<std::uint32_t>((bytes * 1000 + kBytesPerSecond - 1) / kBytesPerSecond);
}

void SleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct StreamCloser {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

}  // namespace

bool SdlWavePlayer::play(const std::string& programPath) {
  std::lock_guard lock(mutex_);
  const Wave* wave = load(programPath);
  if (wave == nullptr || !openDevice()) return false;
  if (!stream(*wave)) return false;
  // The queue empties when the device takes its last buffer, not when that
  // buffer has been heard.
  SleepMs(bufferMs_);
  return true;
}

bool SdlWavePlayer::stream(const Wave& wave) {
  const auto dev = static_cast<SDL_AudioDeviceID>(deviceId_);
  std::unique_ptr<SDL_AudioStream, StreamCloser> converter(
      SDL_NewAudioStream(wave.format, wave.channels, wave.rate, kFormat, kChannels, kRate));
  if (!converter) return false;
  const std::size_t inPiece = kFramesPerPut * wave.channels * (SDL_AUDIO_BITSIZE(wave.format) / 8);
  std::vector<std::uint8_t> out(kPieceBytes);

  std::size_t at = 0;  // into wave.samples
  bool flushed = false, queuedAny = false;
  auto lastTaken = WallClock::now();  // when the device last took something from the queue
  for (;;) {
    // Top the queue up to its mark from the converter, feeding the converter
    // from the samples as it runs dry.
    while (SDL_GetQueuedAudioSize(dev) < kAheadBytes) {
      if (SDL_AudioStreamAvailable(converter.get()) > 0) {
        const int got = SDL_AudioStreamGet(converter.get(), out.data(), static_cast<int>(out.size()));
        if (got <= 0 || SDL_QueueAudio(dev, out.data(), static_cast<Uint32>(got)) != 0) return queuedAny;
        queuedAny = true;
      } else if (at < wave.samples.size()) {
        const std::size_t n = std::min(inPiece, wave.samples.size() - at);
        if (SDL_AudioStreamPut(converter.get(), wave.samples.data() + at, static_cast<int>(n)) != 0) {
          return queuedAny;
        }
        at += n;
      } else if (!flushed) {
        if (SDL_AudioStreamFlush(converter.get()) != 0) return queuedAny;
        flushed = true;
      } else {
        break;  // everything is queued
      }
    }
    const Uint32 queued = SDL_GetQueuedAudioSize(dev);
    if (queued == 0 && flushed && SDL_AudioStreamAvailable(converter.get()) == 0) return queuedAny;
    // Sleep in steps of half the time the queue holds rather than polling busily.
    SleepMs(std::max<std::uint32_t>(1, DurationMs(queued) / 2));
    const auto now = WallClock::now();
    if (SDL_GetQueuedAudioSize(dev) < queued) {
      lastTaken = now;
    } else if (now - lastTaken >= std::chrono::milliseconds(kStallAllowanceMs)) {
      SDL_ClearQueuedAudio(dev);
      return queuedAny;
    }
  }
}

const SdlWavePlayer::Wave* SdlWavePlayer::load(const std::string& programPath) {
  if (auto it = cache_.find(programPath); it != cache_.end()) return &it->second;

  std::optional<Bytes> file = files_.readFile(programPath, kMaxWaveFileBytes);
  if (!file || !WaveHeaderFitsItsFile(*file)) return nullptr;
  SDL_RWops* memory = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
  if (memory == nullptr) return nullptr;
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(memory, 1, &format, &buffer, &length) == nullptr) return nullptr;
  Wave wave;
  wave.format = format.format;
  wave.channels = format.channels;
  wave.rate = format.freq;
  wave.samples.assign(buffer, buffer + length);
  SDL_FreeWAV(buffer);
  // Missing and broken files are not kept, so that each play looks again.
  if (wave.samples.empty() || wave.channels == 0) return nullptr;
  return &cache_.emplace(programPath, std::move(wave)).first->second;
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
