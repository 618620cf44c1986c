// The native link over Boost.Beast against a small WebSocket server of the test's on loopback: events, close codes, refusals.
#include "platform/kit/beast_link.h"

#include <boost/beast/http.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "link_server.h"

namespace tq::platform {
namespace {

// Twenty characters of JSON. Kept as a std::string because asio::buffer would count a char array's
// closing zero as part of the frame.
const std::string kPong = R"({"t":"pong","seq":7})";

TEST(BeastLink, OpensHandsOnEachFrameAndSendsAndReportsTheServersCloseCode) {
  std::string heard;
  OneConnection server([&](tcp::socket& socket) {
    websocket::stream<tcp::socket> ws(std::move(socket));
    ws.accept();
    beast::flat_buffer buffer;
    ws.read(buffer);  // the client's hello
    heard = beast::buffers_to_string(buffer.data());
    ws.text(true);
    ws.write(asio::buffer(kPong));
    ws.close(websocket::close_reason(4004));
    // The overload with an error code hands back the end of the connection as a value, which ends
    // the loop; the other one would throw out of the lambda.
    beast::error_code ec;
    while (!ec) ws.read(buffer, ec);  // to the client's answer to the close
  });
  BeastLink link;
  link.open(server.url());
  link.wait(60000);
  std::optional<LinkEvent> opened = link.next();
  ASSERT_TRUE(opened);
  ASSERT_EQ(opened->type, LinkEvent::Type::Opened);
  // The server sits in its first read until this arrives, so without it neither the pong nor the
  // close would follow.
  link.send(R"({"t":"hello","v":1})");
  const std::vector<LinkEvent> events = EventsToTheClose(link);
  // Opened was already taken above, so only the frame and the close are left.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, LinkEvent::Type::Frame);
  EXPECT_EQ(events[0].frame.type, ServerFrame::Type::Pong);
  EXPECT_EQ(events[0].frame.seq, 7);
  EXPECT_EQ(events[1].code, 4004);
  EXPECT_EQ(heard, R"({"t":"hello","v":1})");
}

// What no client of protocol v1 can read closes the connection from the link's side.
TEST(BeastLink, AFrameThatIsNotOfTheProtocolClosesTheLinkAsABadFrame) {
  // Each frame breaks one thing: a pong without its seq, the right text sent as binary, and valid
  // JSON with 600 trailing spaces, 620 bytes in all, where only the length is out of order.
  const std::vector<std::function<void(websocket::stream<tcp::socket>&)>> frames = {
      [](auto& ws) { ws.text(true); ws.write(asio::buffer(std::string(R"({"t":"pong"})"))); },
      [](auto& ws) { ws.binary(true); ws.write(asio::buffer(kPong)); },
      [](auto& ws) { ws.text(true); ws.write(asio::buffer(R"({"t":"pong","seq":7})" + std::string(600, ' '))); },
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    OneConnection server([&](tcp::socket& socket) {
      websocket::stream<tcp::socket> ws(std::move(socket));
      ws.accept();
      frames[i](ws);
      beast::flat_buffer buffer;
      beast::error_code ec;
      while (!ec) ws.read(buffer, ec);
    });
    BeastLink link;
    link.open(server.url());
    const std::vector<LinkEvent> events = EventsToTheClose(link);
    // The bad frame is not handed on as an event: the close follows Opened directly.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, LinkEvent::Type::Opened);
    EXPECT_EQ(events[1].code, kLinkBadFrame);
  }
}

TEST(BeastLink, ARefusedUpgradeReportsItsStatusAndNoServerIsRefused) {
  OneConnection server([](tcp::socket& socket) {
    beast::flat_buffer buffer;
    beast::http::request<beast::http::string_body> request;
    beast::http::read(socket, buffer, request);
    beast::http::response<beast::http::string_body> response(beast::http::status::not_found, request.version());
    // Adds Content-Length: 0 for the empty body, so the client can tell where the answer ends
    // without waiting for the connection to close.
    response.prepare_payload();
    beast::http::write(socket, response);
  });
  BeastLink link;
  link.open(server.url("/room/B23456789AB"));
  std::vector<LinkEvent> events = EventsToTheClose(link);
  // The upgrade never succeeded, so there is no Opened, and the code of the single event is the
  // HTTP status itself.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, 404);

  // A port nobody listens on: refused before it ever opened.
  asio::io_context io;
  // Port 0 lets the system pick a free port. Its number has to be read before the acceptor is
  // closed.
  tcp::acceptor closed(io, {asio::ip::make_address("127.0.0.1"), 0});
  const std::string nobody = "ws://127.0.0.1:" + std::to_string(closed.local_endpoint().port()) + "/new";
  closed.close();
  link.open(nobody);
  events = EventsToTheClose(link);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, kLinkRefused);
}

TEST(BeastLink, AnAddressItCannotReachIsNotAvailableAtOnce) {
  // Two schemes that are not WebSocket ones, two addresses without a host, a port above 65535 and
  // a space in the path. No wait() stands between open() and next(), so the event must be there
  // when open() returns.
  for (const char* url : {"https://127.0.0.1:8317/new", "http://127.0.0.1:8317/new", "ws://:8317/new",
                          "wss://:8317/new", "ws://127.0.0.1:99999/new", "ws://127.0.0.1:8317/a b"}) {
    BeastLink link;
    link.open(url);
    const std::optional<LinkEvent> e = link.next();
    ASSERT_TRUE(e) << url;
    EXPECT_EQ(e->code, kLinkNotAvailable) << url;
  }
}

// The game thread's wait ends when the event comes, not when the wait would.
TEST(BeastLink, AWaitEndsAsSoonAsAnEventArrives) {
  OneConnection server([](tcp::socket& socket) {
    websocket::stream<tcp::socket> ws(std::move(socket));
    ws.accept();
    beast::flat_buffer buffer;
    ws.read(buffer);  // sent once the client has opened and is waiting again
    ws.text(true);
    ws.write(asio::buffer(kPong));
    beast::error_code ec;
    while (!ec) ws.read(buffer, ec);
  });
  BeastLink link;
  link.open(server.url());
  link.wait(60000);
  ASSERT_EQ(link.next()->type, LinkEvent::Type::Opened);
  link.send(R"({"t":"ping","seq":7})");
  const auto start = std::chrono::steady_clock::now();
  link.wait(60000);
  // Half of the 60 seconds the wait may last: ample for a slow machine, yet exceeded if the wait
  // runs its full time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  const std::optional<LinkEvent> frame = link.next();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->type, LinkEvent::Type::Frame);
  link.close();
  EXPECT_FALSE(link.next());  // after close(), nothing more of that connection
}

}  // namespace
}  // namespace tq::platform
