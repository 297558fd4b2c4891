#include "host/cli/play.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "host/cli/board_view.h"
#include "host/input/bounded_line.h"
#include "host/input/printable.h"
#include "host/input/text.h"
#include "host/match/referee.h"
#include "host/notation/position_text.h"

namespace host {

namespace {

std::string LegalList(const game::Position& p) {
  std::string list;
  for (int square : game::Squares(game::LegalMoves(p))) {
    if (!list.empty()) list += ' ';
    list += game::SquareName(square);
  }
  return list;
}

class HumanPlayer : public Player {
 public:
  HumanPlayer(std::istream& in, std::ostream& out, bool interactive)
      : in_(in), out_(out), interactive_(interactive) {}

  std::string Name() const override { return "you"; }
  std::string Source() const override { return "the terminal"; }

  MoveAnswer Move(const GameSoFar& game) override {
    const game::Position& p = game.current;
    for (;;) {
      out_ << "Your move (" << DiscSymbol(p.to_move) << " " << ColourName(p.to_move) << "): ";
      out_.flush();
      std::string line;
      const LineRead read = ReadBoundedLine(in_, &line);
      if (read == LineRead::kEnd) {
        out_ << '\n';
        return Stop("input ended before the game did", true);
      }
      if (read == LineRead::kTooLong) {
        // Input from a file or a pipe may never end the line (/dev/zero).
        if (!interactive_) {
          out_ << "error: a line longer than " << kMaxLineLength << " characters\n";
          return Stop("a line longer than " + std::to_string(kMaxLineLength) + " characters", true);
        }
        SkipRestOfLine(in_);
        out_ << "That line is too long; type a square such as d3, or q to resign.\n";
        continue;
      }
      const std::string text = Lower(Trim(line));
      if (text.empty()) continue;
      if (text == "q" || text == "quit" || text == "resign") return Stop("resigned", false);
      if (text == "?" || text == "help") {
        out_ << "Type a square such as " << game::SquareName(game::Squares(game::LegalMoves(p))[0])
             << ", or q to resign. Legal moves: " << LegalList(p) << "\n";
        continue;
      }
      const int square = game::ParseSquare(text);
      std::string error;
      if (square < 0) {
        error = std::string("\"")
                    .append(Printable(line))
                    .append("\" is not a square; type a square such as d3, or q to resign");
      } else if (!(game::LegalMoves(p) & game::SquareBit(square))) {
        error = game::SquareName(square) + " is not a legal move; legal moves: " + LegalList(p);
      } else {
        MoveAnswer answer;
        answer.square = square;
        return answer;
      }
      out_ << "error: " << error << "\n";
      if (!interactive_) return Stop(error, true);
    }
  }

  bool bad_input() const { return bad_input_; }

 private:
  MoveAnswer Stop(const std::string& reason, bool bad_input) {
    bad_input_ = bad_input;
    MoveAnswer answer;
    answer.failure = Failure::kResigned;
    answer.reason = reason;
    return answer;
  }

  std::istream& in_;
  std::ostream& out_;
  bool interactive_;
  bool bad_input_ = false;
};

class PlayView : public GameObserver {
 public:
  PlayView(std::ostream& out, const Player& computer, game::Colour human)
      : out_(out), computer_(computer), human_(human) {}

  void BeforeMove(const game::Position& p) override {
    if (p.to_move == human_) {
      out_ << '\n' << DrawBoard(p, game::LegalMoves(p), last_move_);
    } else {
      out_ << computer_.Name() << " is thinking...\n";
    }
    out_.flush();
  }

  void AfterMove(const MoveRecord& move, const game::Position&) override {
    const std::string who = Who(move.colour);
    last_move_ = move.square == kPass ? last_move_ : move.square;
    if (move.square == kPass) {
      out_ << who
           << (move.colour == human_ ? " have no legal move and pass.\n"
                                     : " has no legal move and passes.\n");
    } else if (move.colour != human_) {
      out_ << who << " plays " << game::SquareName(move.square);
      if (!move.remark.empty()) out_ << ": " << move.remark;
      if (move.score) {
        char score[32];
        std::snprintf(score, sizeof score, "%.2f", *move.score);
        out_ << " (score " << score << ")";
      }
      out_ << '\n';
    }
    out_.flush();
  }

  void OnForfeit(const Forfeit& forfeit) override {
    if (forfeit.loser == human_) return;  // the person's own words are enough
    out_ << Who(forfeit.loser) << " " << forfeit.reason << ": you win by forfeit.\n";
  }

  std::string Who(game::Colour colour) const {
    const std::string side = std::string(DiscSymbol(colour)) + " " + ColourName(colour);
    return colour == human_ ? "You (" + side + ")" : computer_.Name() + " (" + side + ")";
  }

 private:
  std::ostream& out_;
  const Player& computer_;
  game::Colour human_;
  int last_move_ = -1;  // the last disc placed, marked on the board
};

}  // namespace

int RunPlay(Player& computer, game::Colour human, const game::Position& start_position,
            std::istream& in, std::ostream& out, bool interactive) {
  HumanPlayer person(in, out, interactive);
  PlayView view(out, computer, human);
  out << "You play " << DiscSymbol(human) << " " << ColourName(human) << " against "
      << computer.Name() << " (" << computer.Source() << "). " << ColourName(start_position.to_move)
      << " moves first. "
      << "Type a square such as d3, ? for help, q to resign.\n";
  Line start;
  start.start = start.final = start_position;
  Player& black = human == game::Colour::Black ? static_cast<Player&>(person) : computer;
  Player& white = human == game::Colour::White ? static_cast<Player&>(person) : computer;
  const GameRecord record = PlayGame(black, white, start, &view);

  if (record.forfeit && record.forfeit->loser == human) {
    if (person.bad_input()) {
      out << "Game abandoned: " << record.forfeit->reason << ".\n";
      return 1;
    }
    out << "You resigned. " << computer.Name() << " wins.\n";
    return 0;
  }
  out << '\n' << DrawBoard(record.final);
  const int black_discs = game::DiscCount(record.final, game::Colour::Black);
  const int white_discs = game::DiscCount(record.final, game::Colour::White);
  if (!record.forfeit) {
    out << "Game over: black " << black_discs << ", white " << white_discs << ". ";
    const std::optional<game::Colour> winner = record.Winner();
    if (!winner) {
      out << "A draw.\n";
    } else {
      // Counted as tournaments do: the empty squares go to the winner.
      const int human_score =
          human == game::Colour::Black ? record.BlackScore() : record.WhiteScore();
      const std::string margin = std::to_string(std::max(human_score, 64 - human_score)) + "-" +
                                 std::to_string(std::min(human_score, 64 - human_score));
      if (*winner == human) {
        out << "You win " << margin << "!\n";
      } else {
        out << computer.Name() << " wins " << margin << ".\n";
      }
    }
  }
  out << "Moves: " << FormatTranscript(record.Squares()) << "\n";
  return 0;
}

}  // namespace host
