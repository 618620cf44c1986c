// The link of a platform that has none: every connection is refused at once as not available here.
#include <cstdio>
#include <deque>

#include "platform/platform.h"

namespace tq::platform {
namespace {

class NoLinkHere final : public Link {
 public:
  void open(const std::string&) override {
    std::fprintf(stderr, "TQ-316 SPEED: the link to a friend game's server is not available here\n");
    events_.clear();
    LinkEvent closed;
    closed.type = LinkEvent::Type::Closed;
    closed.code = kLinkNotAvailable;
    events_.push_back(closed);
  }
  void send(const std::string&) override {}
  void close() override { events_.clear(); }
  std::optional<LinkEvent> next() override {
    if (events_.empty()) return std::nullopt;
    LinkEvent e = events_.front();
    events_.pop_front();
    return e;
  }
  // Nothing ever comes but the Closed of an open, which is waiting at once.
  void wait(std::uint32_t) override {}

 private:
  std::deque<LinkEvent> events_;
};

}  // namespace

Link& NoLink() {
  // Made once and never destroyed, as every part of a platform.
  static Link& link = *new NoLinkHere;
  return link;
}

}  // namespace tq::platform
