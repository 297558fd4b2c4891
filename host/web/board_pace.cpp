/*
 * Queues what each game reports and runs it later at a steady pace per board. Start, Move and End
 * only record; Run gives waiting games a board, then shows the earliest due item again and again
 * until nothing more is due by `now`. The caller is expected to call Run again at the time it
 * returns.
 */
#include "host/web/board_pace.h"

#include <algorithm>

namespace host::web {

BoardPace::BoardPace(size_t boards, std::chrono::milliseconds pace) : pace_(pace) {
  // At least one board, or no game would ever show. Time::min() lets a board's first game count
  // from its own start.
  for (size_t i = 0; i < std::max<size_t>(1, boards); ++i) free_.insert(Time::min());
}

BoardPace::Board& BoardPace::Of(size_t game, Time now) {
  auto [found, added] = games_.try_emplace(game);
  if (added) found->second.started = now;
  return found->second;
}

void BoardPace::Start(size_t game, Time now) { Of(game, now); }

void BoardPace::Move(size_t game, Time now, Show show) {
  Of(game, now).items.push_back({now, std::move(show), false});
}

void BoardPace::End(size_t game, Time now, Show show) {
  Of(game, now).items.push_back({now, std::move(show), true});
}

void BoardPace::Unpace() {
  unpaced_ = true;
  pace_ = std::chrono::milliseconds(0);
}

void BoardPace::TakeBoards() {
  for (auto& [game, board] : games_) {
    if (board.on_show) continue;
    if (free_.empty() && !unpaced_) return;  // the later games wait, in order
    Time since = board.started;
    if (!free_.empty()) {
      // A game that started at 3 s and gets a board freed at 5 s counts as shown since 5 s.
      since = std::max(since, *free_.begin());
      free_.erase(free_.begin());
    }
    board.on_show = true;
    board.shown_since = since;
  }
}

BoardPace::Time BoardPace::Due(const Board& board) const {
  // With a pace of 1 s and the last item shown at 10.0 s, a move that came at 10.2 s is due at
  // 11.0 s, and one that came at 11.5 s is due at 11.5 s.
  const Time after = board.last_shown ? *board.last_shown + pace_ : board.shown_since;
  return std::max(board.items.front().came, after);
}

std::optional<BoardPace::Time> BoardPace::Run(Time now) {
  for (;;) {
    TakeBoards();
    auto next = games_.end();
    Time next_due = Time::max();
    for (auto it = games_.begin(); it != games_.end(); ++it) {
      if (!it->second.on_show || it->second.items.empty()) continue;
      const Time due = Due(it->second);
      // The strict comparison gives a tie to the game earlier in the schedule.
      if (due < next_due) {
        next_due = due;
        next = it;
      }
    }
    if (next == games_.end()) return std::nullopt;
    if (next_due > now) return next_due;
    Board& board = next->second;
    Item item = std::move(board.items.front());
    board.items.pop_front();
    // The due time, not `now`, so a late Run does not push the board's later moves back.
    board.last_shown = next_due;
    if (item.end) {
      // `item` was moved out first, so its show outlives the erased board. The freed board may go
      // to a waiting game in the next round of this same Run.
      games_.erase(next);
      if (!unpaced_) free_.insert(next_due);
    }
    item.show();
  }
}

}  // namespace host::web
