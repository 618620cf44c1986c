// The room server's answers: /health, the WebSocket upgrades of /new and
// /room/CODE after their checks, the page's files; and its stop.
#pragma once

#include <atomic>
#include <chrono>
#include <boost/asio/io_context.hpp>
#include <functional>
#include <memory>
#include <string>

#include "http_session.h"
#include "origin_policy.h"
#include "page_files.h"
#include "rate_limits.h"
#include "room/secure_random.h"
#include "room_registry.h"
#include "server_options.h"

namespace tq::server {

class RoomServer : public RequestHandler, public std::enable_shared_from_this<RoomServer> {
 public:
  RoomServer(net::io_context& context, const ServerOptions& options);

  Answer Handle(const Request& request, const std::string& peer) override;

  // SIGTERM: no new rooms, /health says 503, every room's clients are told.
  void Stop();
  size_t Rooms() const { return registry_.Count(); }

 private:
  Answer Upgrade(const Request& request, const std::string& peer, bool new_room, const std::string& code);
  std::string ClientAddress(const Request& request, const std::string& peer) const;
  void LogEnded(const std::string& code, const std::string& how, int deals,
                std::chrono::system_clock::time_point made);

  net::io_context& context_;
  ServerOptions options_;
  ConnectionLimits limits_;
  OriginPolicy origins_;
  JoinLimiter joins_;
  PageFiles page_;
  room::SecureRandom random_;
  RoomClock clock_;
  RoomRegistry registry_;
  std::atomic<bool> stopping_{false};
};

}  // namespace tq::server
