// Headless games and one in-process room on a single virtual time line: the game against a friend played in a test.
#include "friend_support/friend_world.h"

#include <algorithm>

#include "platform/headless/headless_link.h"

namespace tq::test {

// Runs several headless games and one room against a single clock by handing one turn between the
// games' threads. A game's sleep or link wait reaches block, which notes the tick it is due at and
// calls dispatch; that runs queued items and the room's timers up to the earliest due game, then
// gives it the turn through running_ and turn_. Frames travel as timed items: Net queues what goes
// to the room, collect queues what comes back, and process delivers both. The queue, the clock and
// the turn change under mutex_, and games have to be added before run starts their threads.
struct FriendWorld::Game {
  platform::HeadlessPlatform* hp = nullptr;
  std::function<void()> body;
  std::function<void()> onPoll;
  std::unique_ptr<Net> net;
  std::thread thread;
  bool done = false;
  std::int64_t wakeAt = 0;
  bool onLink = false;
  std::uint64_t connection = 0;          // the game's own count: each open, close or cut starts another
  std::optional<room::ConnectionId> room;  // the room's side of the current one
  // The latest arrival tick given out in each direction. They outlive a connection, so a new
  // Connect cannot overtake the Drop of the one before it.
  std::int64_t lastToRoom = 0, lastToGame = 0;
  std::vector<Sent> sent;
  std::vector<Sent> received;
  std::vector<Sent> opened;
  std::int64_t downUntil = 0;  // its network's, after lose()
};

// The network of one game, as its HeadlessLink sees it.
class FriendWorld::Net final : public platform::HeadlessNet {
 public:
  Net(FriendWorld& world, int game) : world_(world), game_(game) {}

  void open(platform::HeadlessLink&, const std::string& url) override {
    std::lock_guard<std::mutex> lock(world_.mutex_);
    Game& g = *world_.games_[static_cast<std::size_t>(game_)];
    dropLocked(g);
    g.opened.push_back({world_.now_, url});
    Item item;
    item.kind = Item::Kind::Connect;
    item.game = game_;
    // dropLocked has already raised the count, so from 3 this Connect carries 5, and answers still
    // in flight for 3 no longer match.
    item.connection = ++g.connection;
    item.text = url;
    world_.push(std::move(item), true);
  }

  void send(platform::HeadlessLink&, const std::string& text) override {
    std::lock_guard<std::mutex> lock(world_.mutex_);
    Game& g = *world_.games_[static_cast<std::size_t>(game_)];
    g.sent.push_back({world_.now_, text});
    // The room's side exists only once the Connect has been processed. Text sent earlier is
    // recorded in `sent` but goes nowhere.
    if (!g.room) return;
    Item item;
    item.kind = Item::Kind::ToRoom;
    item.game = game_;
    // For ToRoom and Drop this field holds the room's id, not the game's own count; process passes
    // it straight to the driver.
    item.connection = *g.room;
    item.text = text;
    world_.push(std::move(item), true);
  }

  void close(platform::HeadlessLink&) override {
    std::lock_guard<std::mutex> lock(world_.mutex_);
    dropLocked(*world_.games_[static_cast<std::size_t>(game_)]);
  }

  platform::Tick wait(platform::HeadlessLink&, platform::Tick now, std::uint32_t ms) override {
    Game& g = *world_.games_[static_cast<std::size_t>(game_)];
    // The hook runs without mutex_ held, because it may call cut or lose, which lock it
    // themselves.
    if (g.onPoll) g.onPoll();
    return static_cast<platform::Tick>(world_.block(game_, static_cast<std::int64_t>(now) + ms, true));
  }

  // The room loses the connection; nothing of it reaches the game any more.
  void dropLocked(Game& g) {
    // Raised even when the room has no side yet, so that a Connect or Closed still in flight is
    // recognised as stale.
    ++g.connection;
    if (!g.room) return;
    Item item;
    item.kind = Item::Kind::Drop;
    item.game = game_;
    item.connection = *g.room;
    g.room.reset();
    world_.push(std::move(item), true);
  }

 private:
  FriendWorld& world_;
  int game_;
};

FriendWorld::FriendWorld() : FriendWorld(Options{}) {}

// code_ is read out of driver_, so driver_ has to stay declared before it in the class.
FriendWorld::FriendWorld(Options options)
    : options_(options), driver_(options.seed), code_(driver_.room().Code()), jitterState_(options.seed) {}

FriendWorld::~FriendWorld() {
  for (auto& g : games_) {
    if (g->thread.joinable()) g->thread.join();
  }
}

int FriendWorld::add(platform::HeadlessPlatform& hp, std::function<void()> body, std::function<void()> onPoll,
                     std::function<void()> onSleep) {
  const int i = static_cast<int>(games_.size());
  auto g = std::make_unique<Game>();
  g->hp = &hp;
  g->body = std::move(body);
  g->onPoll = std::move(onPoll);
  g->net = std::make_unique<Net>(*this, i);
  hp.useNet(g->net.get());
  // The platform's clock has already moved to the end of the sleep here; block then lets the world
  // catch up with it. onSleep comes first, while this game still has the turn.
  hp.setAfterEverySleep([this, i, &hp, onSleep = std::move(onSleep)] {
    if (onSleep) onSleep();
    block(i, static_cast<std::int64_t>(hp.now()), false);
  });
  games_.push_back(std::move(g));
  return i;
}

void FriendWorld::run() {
  for (std::size_t i = 0; i < games_.size(); ++i) {
    games_[i]->thread = std::thread([this, i] {
      Game& g = *games_[i];
      {
        std::unique_lock<std::mutex> lock(mutex_);
        turn_.wait(lock, [&] { return running_.load() == static_cast<int>(i); });
      }
      g.hp->run(g.body);
      std::lock_guard<std::mutex> lock(mutex_);
      // dispatch skips finished games. Without this mark it could hand the turn to a thread that
      // no longer waits for it, and the others would never run.
      g.done = true;
      // The process has ended: the room sees its connection go.
      g.net->dropLocked(g);
      running_.store(-1);
      dispatch();
    });
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Each wakeAt starts at 0, so items due at tick 0 run first and then the game added first gets
    // the turn.
    dispatch();
  }
  for (auto& g : games_) g->thread.join();
}

const std::vector<FriendWorld::Sent>& FriendWorld::sent(int game) const {
  return games_[static_cast<std::size_t>(game)]->sent;
}

const std::vector<FriendWorld::Sent>& FriendWorld::received(int game) const {
  return games_[static_cast<std::size_t>(game)]->received;
}

const std::vector<FriendWorld::Sent>& FriendWorld::opened(int game) const {
  return games_[static_cast<std::size_t>(game)]->opened;
}

void FriendWorld::cut(int game) {
  std::lock_guard<std::mutex> lock(mutex_);
  games_[static_cast<std::size_t>(game)]->net->dropLocked(*games_[static_cast<std::size_t>(game)]);
}

void FriendWorld::lose(int game, std::uint32_t downForMs, std::uint32_t noticeAfterMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  Game& g = *games_[static_cast<std::size_t>(game)];
  g.net->dropLocked(g);
  g.downUntil = now_ + downForMs;
  Item closed;
  closed.kind = Item::Kind::Closed;
  closed.game = game;
  // Read after dropLocked, so the notice matches the raised count. If the game opens or closes
  // before the notice is due, the count moves on and the notice is ignored.
  closed.connection = g.connection;
  closed.code = platform::kLinkLost;
  closed.at = now_ + noticeAfterMs;
  // Queued directly rather than through push, which would replace the chosen tick with one made
  // from latency and jitter.
  enqueue(std::move(closed));
}

void FriendWorld::stopServerAt(std::int64_t t) {
  Item item;
  item.kind = Item::Kind::StopServer;
  item.at = t;
  std::lock_guard<std::mutex> lock(mutex_);
  enqueue(std::move(item));
}

void FriendWorld::killServerAt(std::int64_t t) {
  Item item;
  item.kind = Item::Kind::KillServer;
  item.at = t;
  std::lock_guard<std::mutex> lock(mutex_);
  enqueue(std::move(item));
}

// `f` is called from process with mutex_ held, so it must not call members that lock it, such as
// at, cut or lose.
void FriendWorld::at(std::int64_t t, std::function<void(room::RoomDriver&)> f) {
  Item item;
  item.kind = Item::Kind::Call;
  item.at = t;
  item.call = std::move(f);
  std::lock_guard<std::mutex> lock(mutex_);
  enqueue(std::move(item));
}

std::int64_t FriendWorld::block(int game, std::int64_t until, bool onLink) {
  std::unique_lock<std::mutex> lock(mutex_);
  Game& g = *games_[static_cast<std::size_t>(game)];
  // A sleep that ends where the world stands (the end of a link's wait, a
  // sleep of 0): the turn stays, and what this game sent waits for its next block.
  if (until <= now_) return now_;
  g.wakeAt = until;
  g.onLink = onLink;
  // The turn goes back to the world first. dispatch may pick this same game again, and then there
  // is no switch and no waiting.
  running_.store(-1);
  dispatch();
  if (running_.load() != game) {
    ++switches_;
    // The other game's turn is mostly a poll of a few microseconds: wait for
    // it spinning a while before sleeping on the condition variable.
    lock.unlock();
    // The lock is released while spinning, since the game that has the turn needs mutex_ to block
    // or to send.
    for (int spin = 0; spin < kSpins && running_.load(std::memory_order_acquire) != game; ++spin) {
      std::this_thread::yield();
    }
    lock.lock();
    // The predicate is checked under the lock before sleeping, so a turn handed over just after
    // the spin ended is not missed.
    turn_.wait(lock, [&] { return running_.load() == game; });
  }
  g.onLink = false;
  return now_;
}

void FriendWorld::dispatch() {
  for (;;) {
    int next = -1;
    for (std::size_t i = 0; i < games_.size(); ++i) {
      if (games_[i]->done) continue;
      // The strict comparison leaves ties with the game added first: wake ticks 50, 30, 30 choose
      // game 1.
      if (next < 0 || games_[i]->wakeAt < games_[static_cast<std::size_t>(next)]->wakeAt) next = static_cast<int>(i);
    }
    if (next < 0) {
      running_.store(-1);
      turn_.notify_all();
      return;
    }
    const std::int64_t gameAt = games_[static_cast<std::size_t>(next)]->wakeAt;
    std::optional<std::int64_t> itemAt;
    if (!items_.empty()) itemAt = items_.top().at;
    std::optional<std::int64_t> roomAt;
    if (!driver_.room().Ended() && !killed_) roomAt = driver_.room().NextWake();
    // At equal ticks the order is item, room timer, game. All three are worked out again after
    // each step, because an item may wake a game earlier or change the room's next tick.
    if (itemAt && (!roomAt || *itemAt <= *roomAt) && *itemAt <= gameAt) {
      // An item may have been queued for a tick already past; the clock then stays where it is
      // instead of going back.
      now_ = std::max(now_, *itemAt);
      // Copied before the pop, since top returns a reference into the queue and process may push
      // more items.
      const Item item = items_.top();
      items_.pop();
      process(item);
      continue;
    }
    if (roomAt && *roomAt <= gameAt) {
      now_ = std::max(now_, *roomAt);
      driver_.AdvanceTo(now_);
      collect();
      continue;
    }
    now_ = std::max(now_, gameAt);
    running_.store(next, std::memory_order_release);
    // The threads share one condition variable and each waits for its own number, so waking just
    // one could wake the wrong one.
    turn_.notify_all();
    return;
  }
}

void FriendWorld::process(const Item& item) {
  Game* g = item.game >= 0 ? games_[static_cast<std::size_t>(item.game)].get() : nullptr;
  auto wake = [&] {
    // Only a link wait is cut short. A wait until 500 with a frame at 120 becomes due at 120,
    // while an ordinary sleep keeps its full length.
    if (g->onLink && g->wakeAt > now_) g->wakeAt = now_;
  };
  switch (item.kind) {
    case Item::Kind::Connect: {
      if (item.connection != g->connection) return;  // opened again, or closed, since
      // ws://host:port/new, or /room/CODE of this world's room.
      const std::string& url = item.text;
      const std::size_t at = url.rfind("/room/");
      bool known = url.size() >= 4 && url.compare(url.size() - 4, 4, "/new") == 0;
      if (at != std::string::npos) {
        std::string code = url.substr(at + 6);
        // Lower-case letters are raised before the comparison, so /room/ab and /room/AB ask for
        // the same code.
        for (char& c : code) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        known = code == code_;
      }
      Item answer;
      answer.game = item.game;
      answer.connection = item.connection;
      // Tested when the Connect arrives, not when it was opened, and before killed_, so a game
      // without a network gets kLinkLost even if the server is dead.
      if (now_ < g->downUntil) {
        answer.kind = Item::Kind::Closed;
        answer.code = platform::kLinkLost;  // no network: the connection times out
      } else if (killed_) {
        answer.kind = Item::Kind::Closed;
        answer.code = platform::kLinkRefused;  // nothing listens
      } else if (!known || driver_.room().Ended()) {
        answer.kind = Item::Kind::Closed;
        answer.code = 404;
      } else {
        driver_.AdvanceTo(now_);
        // Nothing is collected here, so whatever the room has for this connection is queued after
        // Opened and arrives after it.
        g->room = driver_.Connect();
        answer.kind = Item::Kind::Opened;
      }
      push(std::move(answer), false);
      return;
    }
    case Item::Kind::ToRoom:
      if (killed_) return;
      driver_.AdvanceTo(now_);
      driver_.Send(item.connection, item.text);
      collect();
      return;
    case Item::Kind::Drop:
      if (killed_) return;
      driver_.AdvanceTo(now_);
      driver_.Drop(item.connection);
      collect();
      return;
    case Item::Kind::StopServer:
      driver_.AdvanceTo(now_);
      driver_.Stop();
      collect();
      return;
    case Item::Kind::KillServer:
      killed_ = true;
      for (std::size_t i = 0; i < games_.size(); ++i) {
        Game& k = *games_[i];
        if (!k.room) continue;
        k.room.reset();
        Item closed;
        closed.kind = Item::Kind::Closed;
        closed.game = static_cast<int>(i);
        // The count is not raised, so frames already in flight to the game still arrive, ahead of
        // this close.
        closed.connection = k.connection;
        closed.code = platform::kLinkLost;
        push(std::move(closed), false);
      }
      return;
    case Item::Kind::Call:
      driver_.AdvanceTo(now_);
      item.call(driver_);
      collect();
      return;
    case Item::Kind::Opened:
      if (item.connection != g->connection) return;
      g->hp->link().arriveOpened();
      wake();
      return;
    case Item::Kind::ToGame:
      if (item.connection != g->connection) return;
      g->received.push_back({now_, item.text});
      if (!g->hp->link().arriveText(item.text)) {
        Net& net = *g->net;
        net.dropLocked(*g);
      }
      wake();
      return;
    case Item::Kind::Closed:
      if (item.connection != g->connection) return;
      g->hp->link().arriveClosed(item.code);
      wake();
      return;
  }
}

void FriendWorld::collect() {
  for (std::size_t i = 0; i < games_.size(); ++i) {
    Game& g = *games_[i];
    if (!g.room) continue;
    for (std::string& text : driver_.Take(*g.room)) {
      Item item;
      item.kind = Item::Kind::ToGame;
      item.game = static_cast<int>(i);
      item.connection = g.connection;
      item.text = std::move(text);
      push(std::move(item), false);
    }
    // Checked after the texts are taken, so the room's last frames reach the game before the close
    // does.
    if (const std::optional<int> closed = driver_.ClosedWith(*g.room)) {
      Item item;
      item.kind = Item::Kind::Closed;
      item.game = static_cast<int>(i);
      item.connection = g.connection;
      item.code = *closed;
      // Cleared so that the close is queued once and later sends no longer go to the room.
      g.room.reset();
      push(std::move(item), false);
    }
  }
}

std::int64_t FriendWorld::arrival(int game, bool toRoom) {
  Game& g = *games_[static_cast<std::size_t>(game)];
  std::int64_t at = now_ + options_.latencyMs;
  if (options_.jitterMs > 0) {
    // splitmix64, for the jitter alone
    std::uint64_t z = (jitterState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // With latency 50 and jitter 10, z % 21 gives 0 to 20, so the frame arrives 40 to 60 ms from
    // now.
    at += static_cast<std::int64_t>(z % (2 * options_.jitterMs + 1)) - options_.jitterMs;
  }
  // A direction of one connection keeps its order, as TCP does.
  std::int64_t& last = toRoom ? g.lastToRoom : g.lastToGame;
  // If the last frame is due at 1058 and this one draws 1042, it also gets 1058. now_ is the floor
  // when the jitter exceeds the latency.
  at = std::max({at, last, now_});
  last = at;
  return at;
}

void FriendWorld::push(Item item, bool toRoom) {
  item.at = arrival(item.game, toRoom);
  enqueue(std::move(item));
}

void FriendWorld::enqueue(Item item) {
  // A priority queue does not keep insertion order among equals; this rising number does, so
  // frames due at the same tick arrive as queued.
  item.order = order_++;
  items_.push(std::move(item));
}

}  // namespace tq::test
