#pragma once
// The pace of the Watch's boards.  The games run as fast as their engines
// play; what they report is shown later, each board on its own clock: a
// board's moves at least `pace` apart (its final position shown for one
// pace too), whatever the other boards do, and at most `boards` games on
// show at once, taken in schedule order as boards come free.  The times are
// given, never read, so the schedule can be checked without waiting.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace host::web {

class BoardPace {
 public:
  using Time = std::chrono::steady_clock::time_point;
  using Show = std::function<void()>;

  BoardPace(size_t boards, std::chrono::milliseconds pace);

  // Game `game` has started at `now`: it goes on a board once one is free.
  void Start(size_t game, Time now);
  // What to show of a move of `game` that came at `now`.
  void Move(size_t game, Time now, Show show);
  // What to show of the end of `game`: after its last move, for which it
  // frees its board.
  void End(size_t game, Time now, Show show);

  // Runs, in order, everything due by `now`; returns when the next is due,
  // nullopt when nothing waits to be shown.
  std::optional<Time> Run(Time now);
  // From now on everything is due at once, every game on a board (Stop).
  void Unpace();
  bool Idle() const { return games_.empty(); }

 private:
  struct Item {
    Time came;
    Show show;
    bool end = false;
  };
  struct Board {
    Time started;
    bool on_show = false;
    Time shown_since;                // when it went on a board
    std::optional<Time> last_shown;  // its latest item's time
    std::deque<Item> items;
  };
  Board& Of(size_t game, Time now);
  void TakeBoards();
  Time Due(const Board& board) const;

  std::chrono::milliseconds pace_;
  bool unpaced_ = false;
  std::multiset<Time> free_;       // when each free board came free
  std::map<size_t, Board> games_;  // by schedule order, until their end is shown
};

}  // namespace host::web
