/*
 * Runs one terminal game between a person and an engine by giving PlayGame two players and an
 * observer. HumanPlayer turns typed lines into moves or commands, while PlayView prints what
 * happens and keeps the moves, which `save` and the take-back loop in RunPlay read again.
 * Resigning, wrong input and `undo` all leave PlayGame the same way, as a resignation with a
 * reason, so RunPlay looks at undo_to() first and at bad_input() after it. An undo starts PlayGame
 * again with the kept moves as its line, and the view stays silent while they go by.
 */
#include "host/cli/play.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/analysis/move_values.h"
#include "host/cli/board_view.h"
#include "host/input/bounded_line.h"
#include "host/input/printable.h"
#include "host/input/text.h"
#include "host/match/referee.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host/system/path_text.h"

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

// The game so far as the person sees it: every move with the engine's
// remark and score, the last disc placed, and the board where they pass.
class PlayView : public GameObserver {
 public:
  PlayView(std::ostream& out, const Player& computer, game::Colour human)
      : out_(out), computer_(computer), human_(human) {}

  // The game is played again from its start up to `kept` moves (after a
  // take-back): those moves are known already and are not shown again.
  void Replay(size_t kept) {
    // The shrinking drops the moves taken back, and the counter makes AfterMove swallow as many
    // calls as there are moves left. Call it before the game is started again.
    moves_.resize(kept);
    replaying_ = kept;
  }
  const std::vector<MoveRecord>& moves() const { return moves_; }
  int last_move() const {
    // Passes are stepped over, so after a pass this is still the disc placed before it; -1 when no
    // disc has been placed yet.
    for (auto it = moves_.rbegin(); it != moves_.rend(); ++it)
      if (it->square != kPass) return it->square;
    return -1;
  }

  void BeforeMove(const game::Position& p) override {
    if (p.to_move == human_) {
      out_ << '\n' << DrawBoard(p, game::LegalMoves(p), last_move());
    } else {
      out_ << computer_.Name() << " is thinking...\n";
    }
    // What follows is a wait, for the person or for the engine, so the text must be on the screen
    // before it.
    out_.flush();
  }

  void AfterMove(const MoveRecord& move, const game::Position& after) override {
    // A replayed move is not pushed: moves_ still has its record from the first time, with the
    // remark and score it had then, and a second one would double it.
    if (replaying_ > 0) {
      --replaying_;
      return;
    }
    moves_.push_back(move);
    const std::string who = Who(move.colour);
    if (move.square == kPass) {
      // The board they cannot move on, every time: nobody asked them for a move.
      if (move.colour == human_) out_ << '\n' << DrawBoard(after, 0, last_move());
      out_ << who
           << (move.colour == human_ ? " have no legal move and pass.\n"
                                     : " has no legal move and passes.\n");
    } else if (move.colour != human_) {
      // Only the engine's moves are announced. The person has just typed theirs and sees it on the
      // next board.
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
  std::vector<MoveRecord> moves_;
  // AfterMove calls still to be swallowed; 0 in ordinary play.
  size_t replaying_ = 0;
};

// Worded to follow a semicolon inside a message, hence the small first letter and no full stop.
constexpr const char* kPrompt = "type a square such as d3, ? for the commands, or q to resign";
constexpr const char* kCommands =
    "  a square such as d3   play it\n"
    "  undo                  take back your last move and the reply to it\n"
    "  hint                  the value of each legal move, from the engine\n"
    "  save FILE             write the game so far to FILE (GGF)\n"
    "  q                     resign\n";

// The person as a Player. It keeps references to the engine, which it asks for hints, and to the
// view, whose moves `save` writes, so both must outlive it.
class HumanPlayer : public Player {
 public:
  HumanPlayer(std::istream& in, std::ostream& out, bool interactive, Player& computer,
              const PlayView& view, game::Colour human)
      : in_(in),
        out_(out),
        interactive_(interactive),
        computer_(computer),
        view_(view),
        human_(human) {}

  std::string Name() const override { return "you"; }
  std::string Source() const override { return "the terminal"; }

  // Loops until a line yields a legal square or ends the game. Help, hints, saving and a refused
  // undo go round again without using up the turn.
  MoveAnswer Move(const GameSoFar& game) override {
    const game::Position& p = game.current;
    for (;;) {
      out_ << "Your move (" << DiscSymbol(p.to_move) << " " << ColourName(p.to_move) << "): ";
      out_.flush();
      std::string line;
      const LineRead read = ReadBoundedLine(in_, &line);
      if (read == LineRead::kEnd) {
        out_ << '\n';
        // Running out of input counts as bad input, so RunPlay calls the game abandoned and
        // returns 1.
        return Stop("input ended before the game did", true);
      }
      if (read == LineRead::kTooLong) {
        // Input from a file or a pipe may never end the line (/dev/zero).
        if (!interactive_) {
          out_ << "error: a line longer than " << kMaxLineLength << " characters\n";
          return Stop("a line longer than " + std::to_string(kMaxLineLength) + " characters", true);
        }
        // Without this the tail of the long line would be read as the next command.
        SkipRestOfLine(in_);
        out_ << "That line is too long; " << kPrompt << ".\n";
        continue;
      }
      // Commands and squares are compared in lower case, but `line` is kept as typed: Save cuts
      // the file name from it, and there the case matters.
      const std::string text = Lower(Trim(line));
      if (text.empty()) continue;
      if (text == "q" || text == "quit" || text == "resign") return Stop("resigned", false);
      if (text == "?" || text == "help") {
        out_ << "Legal moves: " << LegalList(p) << ". Type one of:\n" << kCommands;
        continue;
      }
      if (text == "undo") {
        // Nothing is taken back here. The number of moves to keep is stored and the game is ended
        // as if resigned; RunPlay finds the number and plays the game again up to it.
        if (std::optional<size_t> kept = BeforeLastOwnMove(game)) {
          undo_to_ = kept;
          return Stop("took a move back", false);
        }
        out_ << "There is no move of yours to take back.\n";
        continue;
      }
      if (text == "hint") {
        ShowHints(game);
        continue;
      }
      if (text == "save" || text.starts_with("save ")) {
        Save(game, line);
        continue;
      }
      const int square = game::ParseSquare(text);
      std::string error;
      // The negative result for text that is no square must be caught before SquareBit is given
      // the number.
      if (square < 0) {
        error = "\"";
        error += Printable(line);
        error += "\" is not a square; ";
        error += kPrompt;
      } else if (!(game::LegalMoves(p) & game::SquareBit(square))) {
        error = game::SquareName(square) + " is not a legal move; legal moves: " + LegalList(p);
      } else {
        MoveAnswer answer;
        answer.square = square;
        return answer;
      }
      out_ << "error: " << error << "\n";
      // Nobody can correct a line from a file or a pipe, so the same message becomes the reason
      // the game was abandoned.
      if (!interactive_) return Stop(error, true);
    }
  }

  bool bad_input() const { return bad_input_; }
  // After an `undo`: how many moves of the game to keep.
  std::optional<size_t> undo_to() const { return undo_to_; }
  void ClearUndo() { undo_to_.reset(); }

 private:
  // Ends the game from the person's side. Every stop sets bad_input_ afresh, so RunPlay reads the
  // value of the last one: true leads to exit status 1, false to a plain resignation.
  MoveAnswer Stop(const std::string& reason, bool bad_input) {
    bad_input_ = bad_input;
    MoveAnswer answer;
    answer.failure = Failure::kResigned;
    answer.reason = reason;
    return answer;
  }

  // The number of moves before the person's last move of the game, if any.
  std::optional<size_t> BeforeLastOwnMove(const GameSoFar& game) const {
    std::optional<size_t> kept;
    // The moves carry no colour, so they are played through from the start to see whose turn each
    // one was. The index of a move is also the number of moves before it: with own, reply, own,
    // reply the last own move has index 2, so 2 moves are kept and 2 go. Passes are played but
    // never chosen as the point to return to, since the person decided nothing there.
    game::Position p = game.start;
    for (size_t i = 0; i < game.moves.size(); ++i) {
      if (game.moves[i] == kPass) {
        game::Pass(p);
        continue;
      }
      if (p.to_move == human_) kept = i;
      game::Play(p, game.moves[i]);
    }
    return kept;
  }

  void ShowHints(const GameSoFar& game) {
    // Asked first, so that an engine that gives no values is not set to work for nothing.
    const ValueReport report = computer_.Values();
    if (report.carrier == ValueReport::Carrier::kNone) {
      out_ << computer_.Name()
           << " gives no values (only its move), so no hints: engines that score their "
              "positions, such as Kite and Ember, give them.\n";
      return;
    }
    out_ << computer_.Name() << " is valuing your moves...\n";
    out_.flush();
    const MoveValues values = ValueMoves(computer_, game);
    if (values.failure) {
      out_ << "No hints: " << computer_.Name() << " " << values.failure->reason << ".\n";
      return;
    }
    out_ << "Hints from " << computer_.Name() << " (for you, best first):";
    for (const MoveValue& move : values.moves) {
      out_ << ' ' << (move.square == kPass ? std::string("pass") : game::SquareName(move.square));
      if (move.value) {
        char value[32];
        // The sign is printed for gains too: 1.5 becomes " +1.50".
        std::snprintf(value, sizeof value, " %+.2f", *move.value);
        out_ << value << (move.exact ? " exact" : "");
      }
      // Comparing addresses finds the last entry, which gets no comma.
      if (&move != &values.moves.back()) out_ << ',';
    }
    out_ << '\n';
  }

  void Save(const GameSoFar& game, const std::string& line) {
    // The 4 steps over the word "save". In "  save My Game.ggf" the word starts at 2, the search
    // goes on from 6 and finds the name at 7; spaces inside the name are kept.
    const size_t at = line.find_first_not_of(" \t", line.find_first_not_of(" \t") + 4);
    const size_t end = line.find_last_not_of(" \t\r\n");
    // "save" alone leaves `at` at npos. With only a carriage return after it, `at` is 4 and `end`
    // is 3, which the last test catches.
    if (at == std::string::npos || end == std::string::npos || end < at) {
      out_ << "Name the file: save FILE\n";
      return;
    }
    const std::string path = line.substr(at, end - at + 1);
    GameRecord record;
    record.black = human_ == game::Colour::Black ? "you" : computer_.Name();
    record.white = human_ == game::Colour::White ? "you" : computer_.Name();
    record.date = std::time(nullptr);
    record.start = game.start;
    // Taken from the view because its records have the remarks and scores; game.moves holds only
    // squares.
    record.moves = view_.moves();
    record.final = game.current;
    // An existing file of that name is overwritten.
    std::ofstream file(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    file << FormatGgf(record) << '\n';
    // Closed before the test because buffered text may fail only when it is written out. A file
    // that could not be opened shows up in the same test.
    file.close();
    if (!file) {
      out_ << "error: " << Printable(path) << ": " << std::strerror(errno) << "\n";
      return;
    }
    out_ << "The game so far (" << record.moves.size() << " moves) is in " << path << ".\n";
  }

  std::istream& in_;
  std::ostream& out_;
  bool interactive_;
  Player& computer_;
  const PlayView& view_;
  game::Colour human_;
  bool bad_input_ = false;
  std::optional<size_t> undo_to_;
};

}  // namespace

int RunPlay(Player& computer, game::Colour human, const game::Position& start_position,
            std::istream& in, std::ostream& out, bool interactive) {
  PlayView view(out, computer, human);
  HumanPlayer person(in, out, interactive, computer, view, human);
  out << "You play " << DiscSymbol(human) << " " << ColourName(human) << " against "
      << computer.Name() << " (" << computer.Source() << "). " << ColourName(start_position.to_move)
      << " moves first. "
      << "Type a square such as d3, ? for help (undo, hint, save), q to resign.\n";
  Line line;
  line.start = line.final = start_position;
  Player& black = human == game::Colour::Black ? static_cast<Player&>(person) : computer;
  Player& white = human == game::Colour::White ? static_cast<Player&>(person) : computer;
  GameRecord record = PlayGame(black, white, line, &view);
  // A take-back plays the game again up to the person's previous move.
  while (const std::optional<size_t> kept = person.undo_to()) {
    // Cleared before the new game, or its end would be taken for another undo. `kept` is a copy
    // and stays valid.
    person.ClearUndo();
    // Must be worked out before Replay shortens the view's list.
    const size_t taken = view.moves().size() - *kept;
    line.moves.clear();
    // Passes are copied too, so the line has just as many entries as Replay will swallow.
    for (size_t i = 0; i < *kept; ++i) line.moves.push_back(view.moves()[i].square);
    view.Replay(*kept);
    out << "Taken back: " << taken << (taken == 1 ? " move.\n" : " moves.\n");
    record = PlayGame(black, white, line, &view);
  }

  // An undo never reaches this point, as the loop above has used it up; what is left is a real
  // resignation or input that was wrong or ran out.
  if (record.forfeit && record.forfeit->loser == human) {
    if (person.bad_input()) {
      out << "Game abandoned: " << record.forfeit->reason << ".\n";
      return 1;
    }
    out << "You resigned. " << computer.Name() << " wins.\n";
    out << "Moves: " << FormatTranscript(record.Squares()) << "\n";
    return 0;
  }
  out << '\n' << DrawBoard(record.final, 0, view.last_move());
  const int black_discs = game::DiscCount(record.final, game::Colour::Black);
  const int white_discs = game::DiscCount(record.final, game::Colour::White);
  // After a forfeit by the engine the view has already said who won, so no count or margin is
  // given.
  if (!record.forfeit) {
    out << "Game over: black " << black_discs << ", white " << white_discs << ". ";
    const std::optional<game::Colour> winner = record.Winner();
    if (!winner) {
      out << "A draw.\n";
    } else {
      // Counted as tournaments do: the empty squares go to the winner.
      const int human_score =
          human == game::Colour::Black ? record.BlackScore() : record.WhiteScore();
      // The winner's figure comes first, whichever side the person has. With 40 black discs, 20
      // white and 4 empty squares, black has 44; a person playing white has 20, and max(20, 44)
      // and min(20, 44) give "44-20".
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
