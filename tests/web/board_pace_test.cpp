// The Watch's pace, board by board: the times each board's moves are shown,
// from given arrival times (no clock is read, nothing waits).
#include "host/web/board_pace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::web::BoardPace;
using std::chrono::milliseconds;

const BoardPace::Time kStart{};

// "g0@100": what was shown (g0 a move of game 0, end0 its end) and when, in
// milliseconds after kStart.
class Shown {
 public:
  BoardPace::Show Note(const std::string& what, const BoardPace::Time& now) {
    return [this, what, &now] {
      log.push_back(what + "@" +
                    std::to_string(std::chrono::duration_cast<milliseconds>(now - kStart).count()));
    };
  }
  std::vector<std::string> log;
};

// Games that each came with `moves` moves at once, all at kStart, shown with
// `boards` boards at 100 ms a move; the log when every due time has been run.
std::vector<std::string> ShowAll(size_t games, int moves, size_t boards) {
  BoardPace pace(boards, milliseconds(100));
  Shown shown;
  BoardPace::Time now = kStart;
  for (size_t game = 0; game < games; ++game) {
    pace.Start(game, kStart);
    for (int k = 0; k < moves; ++k)
      pace.Move(game, kStart, shown.Note("g" + std::to_string(game), now));
    pace.End(game, kStart, shown.Note("end" + std::to_string(game), now));
  }
  // Run at each due time, as the Watch's thread does.
  for (std::optional<BoardPace::Time> next = pace.Run(now); next; next = pace.Run(now)) now = *next;
  EXPECT_TRUE(pace.Idle());
  return shown.log;
}

TEST(BoardPace, EachBoardMovesAtThePaceWhateverTheOtherBoards) {
  // Four games on four boards, three moves each: every board shows a move
  // each 100 ms, not a move each 100 ms shared among the boards.
  EXPECT_EQ(ShowAll(4, 3, 4),
            (std::vector<std::string>{"g0@0", "g1@0", "g2@0", "g3@0", "g0@100", "g1@100", "g2@100",
                                      "g3@100", "g0@200", "g1@200", "g2@200", "g3@200", "end0@300",
                                      "end1@300", "end2@300", "end3@300"}));
}

TEST(BoardPace, LaterGamesTakeTheBoardsAsTheyComeFreeInScheduleOrder) {
  EXPECT_EQ(ShowAll(3, 2, 2),
            (std::vector<std::string>{"g0@0", "g1@0", "g0@100", "g1@100", "end0@200", "end1@200",
                                      "g2@200", "g2@300", "end2@400"}));
}

TEST(BoardPace, AMoveThatComesLateIsShownWhenItComes) {
  BoardPace pace(1, milliseconds(100));
  Shown shown;
  BoardPace::Time now = kStart;
  pace.Start(0, kStart);
  pace.Move(0, kStart, shown.Note("a", now));
  EXPECT_FALSE(pace.Run(now));  // shown; nothing else waits
  now = kStart + milliseconds(250);
  pace.Move(0, now, shown.Note("b", now));
  pace.Move(0, now, shown.Note("c", now));
  const std::optional<BoardPace::Time> next = pace.Run(now);
  ASSERT_TRUE(next);
  EXPECT_EQ(*next, kStart + milliseconds(350));
  // Stop: what waits is shown at once, and every game gets a board.
  pace.Start(1, now);
  pace.End(1, now, shown.Note("end1", now));
  pace.Unpace();
  EXPECT_FALSE(pace.Run(now));
  EXPECT_EQ(shown.log, (std::vector<std::string>{"a@0", "b@250", "c@250", "end1@250"}));
}

}  // namespace
