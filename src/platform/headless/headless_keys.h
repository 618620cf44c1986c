// The headless backend's keyboard: keys held by script over tick ranges, or held directly by a bot.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/headless/headless_clock.h"
#include "platform/platform.h"

namespace tq::platform {

class HeadlessKeys final : public KeyState {
 public:
  HeadlessKeys(const HeadlessClock& clock, Tick origin) : clock_(clock), origin_(origin) {}

  bool isKeyDown(int vk) override;
  bool anyKeyDown() override;

  // Keys are held for origin + from <= t < origin + to.
  void holdKey(int vk, std::uint32_t from, std::uint32_t to);
  void setOrigin(Tick origin);
  void clear();
  // Holds or releases a key from now on, beside the script.
  void setHeld(int vk, bool held);

 private:
  void refresh();  // the script's keys at this tick

  const HeadlessClock& clock_;
  Tick origin_;
  struct HeldKey {
    int vk;
    std::uint32_t from, to;
  };
  std::vector<HeldKey> script_;  // in order of `from`
  std::size_t firstLive_ = 0;    // the keys before it were all released by scriptedT_
  std::uint32_t scriptedT_ = 0;
  std::array<bool, 256> heldNow_{};
  int heldNowCount_ = 0;
  std::array<bool, 256> scripted_{};  // the script's keys at scriptedAt_
  bool scriptedAny_ = false;
  Tick scriptedAt_ = 0;
  bool scriptedValid_ = false;
};

}  // namespace tq::platform
