/*
 * Runs one game between a person and an engine and reports it as JSON or GGF. The game is two
 * parallel lists: `positions_` holds the start and then the position after each move, so it is
 * always one longer than `moves_`. A person's move is checked and added, then LetEngineMove plays
 * on until the person has a choice to make or the game ends. Undo and BackTo shorten both lists
 * together. The public methods that read or change the game take `mutex_` and then call private
 * helpers, which expect it to be held.
 */
#include "host/web/play_session.h"

#include "host/lineup/player_kinds.h"
#include "host/match/records.h"
#include "host/match/referee.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host/plugins/plugin_values.h"
#include "host/web/api_error.h"

namespace host::web {

// The start position must be in place before LetEngineMove, because Current reads the last entry
// of `positions_`. No lock is taken, as no other thread can have the object yet. If the engine
// plays first, its move is already made when the constructor returns.
PlaySession::PlaySession(std::string id, const RosterEngine& engine, game::Colour human,
                         std::optional<double> time_limit)
    : id_(std::move(id)), engine_(engine), human_(human), date_(std::time(nullptr)) {
  PlayerOptions options;
  options.time_limit = time_limit;
  std::string error;
  player_ = OpenPlayer(engine.player, options, &error);
  if (!player_) throw ApiError(502, engine.player.label + " could not be started: " + error);
  positions_.push_back(game::StartPosition());
  LetEngineMove();
}

// The move is taken as legal: callers check it first. Both lists grow here by one, which keeps
// `positions_[i]` the position before `moves_[i]`.
void PlaySession::Add(const MoveRecord& move) {
  game::Position next = Current();
  if (move.square == kPass) {
    game::Pass(next);
  } else {
    game::Play(next, move.square);
  }
  moves_.push_back(move);
  positions_.push_back(next);
}

// Each turn of the loop adds a move, returns or records a forfeit. It runs under the caller's
// lock, so State and Ggf wait while the engine thinks.
void PlaySession::LetEngineMove() {
  while (!forfeit_ && !game::GameOver(Current())) {
    const game::Position p = Current();
    MoveRecord move;
    move.colour = p.to_move;
    // Passes are handled before the check for the person's turn. Otherwise the loop would return
    // to a person who has no move to make.
    if (!game::LegalMoves(p)) {
      Add(move);  // a pass, whoever's it is
      continue;
    }
    if (p.to_move == human_) return;
    GameSoFar so_far{positions_.front(), {}, p};
    // The engine gets the whole game each time, passes included, so a game shortened by Undo or
    // BackTo needs no separate message to it.
    for (const MoveRecord& made : moves_) so_far.moves.push_back(made.square);
    const MoveAnswer answer = player_->Move(so_far);
    // An answer judged a forfeit is not added, so the last position stays the one the engine
    // failed in.
    if (std::optional<Forfeit> forfeit = JudgeAnswer(answer, p, &move)) {
      forfeit_ = forfeit;
      return;
    }
    Add(move);
  }
  if (!forfeit_ && player_) player_->GameOver({positions_.front(), {}, Current()});
}

Json PlaySession::Move(const std::string& square_name) {
  std::lock_guard lock(mutex_);
  const game::Position p = Current();
  if (forfeit_ || game::GameOver(p)) throw ApiError(409, "the game is over");
  if (p.to_move != human_) throw ApiError(409, "it is not your turn");
  const int square = game::ParseSquare(square_name);
  if (square < 0) {
    throw ApiError(422, "\"" + square_name + "\" is not a square: a1 to h8");
  }
  const uint64_t legal = game::LegalMoves(p);
  // `legal` has one bit per square, so a single AND tests the move. The refusal lists the squares
  // that could be played.
  if (!(legal & game::SquareBit(square))) {
    std::string choices;
    for (int s : game::Squares(legal)) choices.append(" ").append(game::SquareName(s));
    throw ApiError(422, game::SquareName(square) + " is not a legal move for " +
                            ColourName(human_) + "; legal:" + choices);
  }
  MoveRecord move;
  move.colour = human_;
  move.square = square;
  Add(move);
  LetEngineMove();
  return StateLocked();
}

Json PlaySession::Undo() {
  std::lock_guard lock(mutex_);
  if (forfeit_) throw ApiError(409, engine_.player.label + " has left the game: start a new one");
  size_t keep = moves_.size();
  // Walks back over the engine's moves and over passes, the person's own too, since a pass was
  // made for them and was no choice. After f5 (person), d6 (engine), c3 (person), d3 (engine),
  // `keep` goes from 4 to 3 and then, below, to 2, leaving two moves and three positions.
  while (keep > 0 && !(moves_[keep - 1].colour == human_ && moves_[keep - 1].square != kPass)) {
    --keep;
  }
  if (keep == 0) throw ApiError(409, "there is no move of yours to take back");
  --keep;  // the person's move itself
  moves_.resize(keep);
  positions_.resize(keep + 1);
  // The person is to move in the position left, as they moved from it before, so the engine need
  // not be called.
  return StateLocked();
}

Json PlaySession::BackTo(size_t moves) {
  std::lock_guard lock(mutex_);
  if (forfeit_) throw ApiError(409, engine_.player.label + " has left the game: start a new one");
  if (moves > moves_.size()) {
    throw ApiError(422, "the game has " + std::to_string(moves_.size()) + " moves, not " +
                            std::to_string(moves));
  }
  // `moves` may equal `moves_.size()`, since `positions_` has one entry more. 0 is the start
  // position.
  const game::Position& p = positions_[moves];
  // A position where the person would have to pass is refused too. LetEngineMove is not called
  // from here, so the game would stop there.
  if (p.to_move != human_ || !game::LegalMoves(p)) {
    throw ApiError(422, "you are not to move after move " + std::to_string(moves));
  }
  moves_.resize(moves);
  positions_.resize(moves + 1);
  return StateLocked();
}

GameRecord PlaySession::Record() const {
  GameRecord record;
  const std::string person = "human";
  record.black = human_ == game::Colour::Black ? person : engine_.player.label;
  record.white = human_ == game::Colour::White ? person : engine_.player.label;
  record.date = date_;
  record.start = positions_.front();
  record.final = Current();
  record.moves = moves_;
  record.forfeit = forfeit_;
  return record;
}

std::string PlaySession::Ggf() const {
  std::lock_guard lock(mutex_);
  return FormatGgf(Record());
}

Json PlaySession::State() const {
  std::lock_guard lock(mutex_);
  return StateLocked();
}

// Needs `mutex_` held. State cannot be called from Move, Undo or BackTo, because a std::mutex must
// not be locked twice by one thread.
Json PlaySession::StateLocked() const {
  Json state = PositionJson(Current());
  state["id"] = id_;
  state["engine"] = {{"id", engine_.player.label},
                     {"name", engine_.name},
                     {"values", engine_.values.carrier != ValueReport::Carrier::kNone}};
  state["human"] = ColourName(human_);
  Json moves = Json::array();
  Json steps = Json::array();  // the position after each move, as Replay has them
  for (size_t i = 0; i < moves_.size(); ++i) {
    // The move is described against the position before it, and the step below shows the position
    // after it, at `i + 1`.
    Json move = MoveJson(moves_[i], positions_[i]);
    move["by"] = moves_[i].colour == human_ ? "human" : "engine";
    if (moves_[i].colour != human_ && moves_[i].square != kPass) {
      // The engine's value of the position it moved in, for itself.
      MoveAnswer answer;
      answer.remark = moves_[i].remark;
      answer.score = moves_[i].score;
      if (const std::optional<double> value = ReadValue(engine_.values, answer))
        move["value"] = *value;
    }
    moves.push_back(move);
    Json step = PositionJson(positions_[i + 1]);
    step["move"] = move;
    steps.push_back(step);
  }
  state["moves"] = moves;
  state["start"] = PositionJson(positions_.front());
  state["steps"] = steps;
  const bool over = forfeit_ || game::GameOver(Current());
  state["over"] = over;
  if (forfeit_) {
    state["forfeit"] = engine_.player.label + " " + forfeit_->reason;
    // After a forfeit the last position may still have legal moves. The list is emptied so that
    // the page offers none.
    state["legal"] = Json::array();
  }
  if (over) {
    const GameRecord record = Record();
    state["result"] = DescribeResult(record);
    // The counts as tournaments give them (empty squares to the winner).
    state["score"] = {{"black", record.BlackScore()}, {"white", record.WhiteScore()}};
    const std::optional<game::Colour> winner = record.Winner();
    state["winner"] = winner ? Json(ColourName(*winner)) : Json(nullptr);
    state["transcript"] = FormatTranscript(record.Squares());
  }
  return state;
}

}  // namespace host::web
