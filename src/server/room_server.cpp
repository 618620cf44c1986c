// Every request's checks and answer. An upgrade is checked before it is
// accepted, in this order: its path (404), its Origin (403), the address's
// join rate (429, counted before the code is looked up, so that codes cannot
// be guessed faster than rooms can be joined), then the code itself (404, the
// same for a code that never was and one that has ended).
#include "room_server.h"

#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "request_route.h"

namespace tq::server {
namespace {

std::string UtcTime(std::chrono::system_clock::time_point at) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  std::tm parts{};
  // The reentrant form fills a local struct, since rooms may end on several threads at once and
  // gmtime shares one buffer.
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// An answer that is complete in itself: no room host, so the strand and the limits stay at their
// defaults.
Answer Plain(http::status status, const Request& request, std::string body) {
  return {TextAnswer(status, request, std::move(body)), nullptr, {}, {}};
}

}  // namespace

RoomServer::RoomServer(net::io_context& context, const ServerOptions& options)
    : context_(context),
      options_(options),
      origins_(options.allowed_origins),
      joins_(options.joins_per_minute),
      page_(options.page_dir),
      clock_(options.clock_rate) {
  // One set of limits, handed with each accepted upgrade. The handshake has no option of its own:
  // it takes the request timeout.
  limits_.messages_per_second = options.messages_per_second;
  limits_.message_burst = options.message_burst;
  limits_.send_queue_frames = static_cast<size_t>(options.send_queue_frames);
  limits_.hello_timeout = options.hello_timeout;
  limits_.idle_timeout = options.idle_timeout;
  limits_.ping_interval = options.ping_interval;
  limits_.handshake_timeout = options.request_timeout;
}

Answer RoomServer::Handle(const Request& request, const std::string& peer) {
  if (request.method() != http::verb::get && request.method() != http::verb::head) {
    return Plain(http::status::method_not_allowed, request, "Method not allowed\n");
  }
  RequestRoute route = RouteOf(request.target());
  switch (route.kind) {
    case RequestRoute::kHealth: {
      // Read once, so that the status and the body agree even if Stop runs meanwhile.
      bool ok = !stopping_;
      // Gives for example {"ok":true,"node":"A","rooms":3}. The command line admits only a letter
      // from A to Z as the node, so it needs no escaping.
      std::string body = std::string("{\"ok\":") + (ok ? "true" : "false") + ",\"node\":\"" + options_.node +
                         "\",\"rooms\":" + std::to_string(registry_.Count()) + "}";
      return {TextAnswer(ok ? http::status::ok : http::status::service_unavailable, request, std::move(body),
                         "application/json"),
              nullptr, {}, {}};
    }
    case RequestRoute::kNewRoom:
    case RequestRoute::kJoinRoom:
      return Upgrade(request, peer, route.kind == RequestRoute::kNewRoom, route.value);
    case RequestRoute::kFile:
      // Only a plain request gets the file; an upgrade on a file's path falls through to the 404.
      if (!websocket::is_upgrade(request)) return {page_.Answer(request, route.value), nullptr, {}, {}};
      [[fallthrough]];
    case RequestRoute::kNotFound:
      break;
  }
  return {page_.Answer(request, ""), nullptr, {}, {}};  // the page's own 404
}

// Ends in one of two ways: a finished response with no host, or no response and a host that takes
// the connection over.
Answer RoomServer::Upgrade(const Request& request, const std::string& peer, bool new_room,
                           const std::string& code) {
  if (!websocket::is_upgrade(request)) {
    auto answer = http::response<http::string_body>{http::status::upgrade_required, request.version()};
    // HTTP wants a 426 to name the protocol to switch to, in Upgrade, with Connection listing that
    // header.
    answer.set(http::field::upgrade, "websocket");
    answer.set(http::field::connection, "Upgrade");
    answer.set(http::field::content_type, "text/plain; charset=utf-8");
    // Must follow the setting of Connection above: it edits the same field, and a later set would
    // wipe out its "close".
    answer.keep_alive(request.keep_alive());
    answer.body() = "A WebSocket upgrade is expected here\n";
    // Comes after the body, whose size it writes into Content-Length.
    answer.prepare_payload();
    return {std::move(answer), nullptr, {}, {}};
  }
  // A missing Origin and an empty one are different cases, so its presence is passed as a flag
  // beside the value.
  auto origin = request.find(http::field::origin);
  if (!origins_.Allows(origin != request.end(), origin != request.end() ? origin->value() : "",
                       request[http::field::host])) {
    return Plain(http::status::forbidden, request, "This page's origin may not open rooms here\n");
  }
  // The token is spent whatever follows: an unknown code, a full server or one that is stopping
  // costs the address as much as a successful join.
  if (!joins_.Take(ClientAddress(request, peer), Clock::now())) {
    return Plain(http::status::too_many_requests, request, "Too many rooms made or joined; wait a minute\n");
  }
  if (stopping_) return Plain(http::status::service_unavailable, request, "The server is stopping\n");
  std::shared_ptr<RoomHost> host;
  if (new_room) {
    // Wall-clock time, for the log line; the steady clock used for the limits has no calendar
    // date.
    auto made = std::chrono::system_clock::now();
    // The callback holds the server weakly because the server owns the registry, the registry the
    // host, and the host this callback: a shared pointer would close a cycle. It also means the
    // server itself must be held by a shared_ptr, or the lock fails and ended rooms are never
    // removed from the registry.
    host = registry_.Make(context_, clock_, options_.node, random_, static_cast<size_t>(options_.max_rooms),
                          [self = weak_from_this(), made](const std::string& c, const std::string& how, int deals) {
                            if (auto server = self.lock()) server->LogEnded(c, how, deals, made);
                          });
    if (!host) return Plain(http::status::service_unavailable, request, "Too many rooms open; try later\n");
  } else {
    host = registry_.Find(code);
    if (!host) return Plain(http::status::not_found, request, "No such room\n");
  }
  // The host's strand goes along because RoomHost has no lock: its connections' events must run
  // there.
  return {std::nullopt, host, host->Strand(), limits_};
}

std::string RoomServer::ClientAddress(const Request& request, const std::string& peer) const {
  // Compared as text, so the option has to spell the address exactly as `peer` does.
  bool trusted = std::find(options_.trusted_proxies.begin(), options_.trusted_proxies.end(), peer) !=
                 options_.trusted_proxies.end();
  if (!trusted) return peer;
  // The proxy appends the address it saw, to the last such header or as a
  // header of its own; whatever comes before it, the client wrote.
  auto [first, end] = request.equal_range("X-Forwarded-For");
  if (first == end) return peer;
  std::string_view list;
  // Keeps the last header's value. From "x, y" the part after the last comma is " y", and trimming
  // the spaces leaves "y".
  for (auto it = first; it != end; ++it) list = it->value();
  auto comma = list.rfind(',');
  std::string_view last = comma == std::string_view::npos ? list : list.substr(comma + 1);
  while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
  while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
  // A list that ends in a comma leaves nothing here, and the proxy's own address is then counted.
  return last.empty() ? peer : std::string(last);
}

// The room's one line: when it was made, the deals dealt, when and how it ended.
void RoomServer::LogEnded(const std::string& code, const std::string& how, int deals,
                          std::chrono::system_clock::time_point made) {
  // Frees the code and the room's place under the limit; from here a join with this code gets the
  // 404.
  registry_.Remove(code);
  auto now = std::chrono::system_clock::now();
  // Whole seconds, rounded down: 59.9 s is logged as 59. Both ends come from the system clock, so
  // setting that clock while the room is open changes the figure.
  auto lasted = std::chrono::duration_cast<std::chrono::seconds>(now - made).count();
  std::fprintf(stderr, "room %s made %s dealt %d ended %s %s after %lld s\n", code.c_str(), UtcTime(made).c_str(),
               deals, UtcTime(now).c_str(), how.c_str(), static_cast<long long>(lasted));
}

void RoomServer::Stop() {
  // Raised before the rooms are listed, so that requests checked from now on are refused while the
  // open rooms are being told.
  stopping_ = true;
  // Each call only posts to its room's strand, so this returns before the rooms have finished.
  // They report through LogEnded as they end.
  for (auto& host : registry_.All()) host->Stop();
}

}  // namespace tq::server
