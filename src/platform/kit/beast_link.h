// The friend game's link over Boost.Beast, on a network thread of its own (SDL, Win32, the headless end-to-end runs).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tq::platform {

// The parts of a ws:// or wss:// address: host (an IPv6 one without its
// brackets), port (80 or 443 when none is given), path.
struct LinkAddress {
  std::string host;
  std::string port;
  std::string path;
  bool tls = false;  // wss://
};
// Nothing for anything but ws:// or wss://host[:port][/path].
std::optional<LinkAddress> ParseLinkAddress(const std::string& url);

// The Link of a native backend: the connection lives on the link's own
// thread, which hands each event to the game thread's queue and wakes its
// wait. Its parts are made at the first open; destroying it ends its thread.
// Every call from the game thread.
//
// wss:// (where speaksTls(): the Linux builds) checks the server's
// certificate against the system's certificates and the server's name (or IP
// address) against the certificate; the environment's TQ316_CA_FILE, when
// set, names a PEM file of more certificates to trust (a server's own,
// self-made one).
class BeastLink final : public Link {
 public:
  BeastLink();
  ~BeastLink() override;
  BeastLink(const BeastLink&) = delete;
  BeastLink& operator=(const BeastLink&) = delete;

  void open(const std::string& url) override;
  bool speaksTls() const override;
  void send(const std::string& text) override;
  void close() override;
  std::optional<LinkEvent> next() override;
  void wait(std::uint32_t ms) override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tq::platform
