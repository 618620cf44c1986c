// What the friend game's tests share: a deal set up in the room, players without bots, and reading their LCDs.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "friend/friend_texts.h"
#include "friend_support/friend_player.h"
#include "room_support/room_internals.h"
#include "rules/rules.h"

namespace tq::test {

inline std::string Str(const Text& t) { return std::string(t.begin(), t.end()); }

// A deck that starts with these codes; the rest are twos, which fit nothing the scenarios put on the piles.
inline Deck DeckStarting(std::initializer_list<CardCode> first) {
  Deck deck;
  deck.fill(2.5);
  std::copy(first.begin(), first.end(), deck.begin());
  return deck;
}

// Both decks of the first deal replaced while its intro runs (the guest joins at 0).
inline void DealFirst(FriendWorld& world, const Deck& host, const Deck& guest) {
  world.at(1000, [host, guest](room::RoomDriver& d) { room::RoomInternals::DealFrom(d.room(), host, guest); });
}

// Bots of one speed, give or take: each wins deals.
inline FriendPlayer::Options WithBot(FriendPlayer::Options o, std::uint64_t seed) {
  o.bot->reactionMs = 150;
  o.bot->jitterMs = 300;
  o.bot->seed = seed;
  return o;
}

// A player with such a bot, making a room (no code) or joining one, from `startAt`.
inline FriendPlayer::Options Bot(std::uint64_t seed, std::string code = "", platform::Tick startAt = 0) {
  FriendPlayer::Options o;
  o.start.code = std::move(code);
  o.startAt = startAt;
  return WithBot(std::move(o), seed);
}

inline FriendPlayer::Options Scripted(platform::Tick stopAt, std::string code = "") {
  FriendPlayer::Options o;
  o.bot.reset();
  o.stopAt = stopAt;
  o.start.code = std::move(code);
  return o;
}

// A row of the LCD as read back: the text padded to the 20 columns.
inline std::string Row(const std::string& text) { return text + std::string(20 - text.size(), ' '); }

inline bool ShowsTitle(const std::array<std::string, 4>& rows) { return rows[1].substr(6, 7) == "\xE9Speed\xE8"; }

// A card's two cells, as the game shows it with one side's suits.
inline std::string SuitCell(int card, bool mine) {
  const auto& codes = mine ? kPlayerSuitCodes : kComputerSuitCodes;
  return std::string(1, static_cast<char>(codes[static_cast<std::size_t>(card % 2)]));
}
inline std::string RankCell(int card) { return std::string(1, kRankLetters[card / 2 - 1]); }
inline int Card(int rank, int suit) { return 2 * rank + suit; }

// Whether a player's LCD showed this card at (column, suit row) at some poll in [from, to).
inline bool ShowedCard(const FriendPlayer& p, int column, int suitRow, int card, bool mine, platform::Tick from,
                       platform::Tick to) {
  for (const auto& s : p.screens) {
    if (s.at < from || s.at >= to) continue;
    if (s.rows[suitRow].substr(column, 1) == SuitCell(card, mine) && s.rows[suitRow + 1].substr(column, 1) == RankCell(card)) {
      return true;
    }
  }
  return false;
}

// The ticks of the frames a game sent, or received, that hold `part`.
inline std::vector<std::int64_t> TicksOf(const std::vector<FriendWorld::Sent>& frames, const std::string& part) {
  std::vector<std::int64_t> ticks;
  for (const auto& f : frames) {
    if (f.text.find(part) != std::string::npos) ticks.push_back(f.at);
  }
  return ticks;
}

}  // namespace tq::test
