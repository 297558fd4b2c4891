/*
 * Plays a game through an external program that speaks the NBoard protocol, over a line session
 * that remembers its first failure. Open starts the program and completes one ping before handing
 * out the player. A move request then brings the program's position up to date, waits for the
 * matching pong, sends the go command and reads until the answer line. Lines read on the way can
 * still supply the program's name or mark the answer as solved.
 */
#include "host/engine_programs/nboard_player.h"

#include <charconv>
#include <filesystem>

#include "host/input/read_number.h"
#include "host/input/text.h"
#include "host/notation/ggf.h"
#include "host/system/path_text.h"

namespace host {

std::optional<NboardPlayer::Answer> NboardPlayer::ParseAnswer(const std::string& text) {
  const std::vector<std::string> words = Words(text);
  if (words.empty()) return std::nullopt;
  const std::string& field = words[0];
  const size_t slash = field.find('/');
  const std::string move = field.substr(0, slash);
  Answer answer;
  if (!IsPassToken(move)) {
    answer.square = game::ParseSquare(move);
    if (answer.square < 0) return std::nullopt;
  }
  if (slash != std::string::npos) {
    // For "f5/1.5/0.2" the slashes are at 2 and 6, so three characters from index 3 give "1.5";
    // with a single slash the rest of the word is taken.
    const size_t next = field.find('/', slash + 1);
    answer.score = ReadAnyNumber(
        field.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1));
  }
  return answer;
}

std::optional<NboardPlayer::Search> NboardPlayer::ParseSearch(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  // DEPTH is the fifth word, and the PV must hold at least the two characters of its first move.
  if (words.size() < 5 || words[0] != "search" || words[1].size() < 2) return std::nullopt;
  Search search;
  const std::string move = words[1].substr(0, 2);
  if (!IsPassToken(move)) {
    search.square = game::ParseSquare(move);
    if (search.square < 0) return std::nullopt;
  }
  search.solved = words[4] == "100%";
  return search;
}

std::unique_ptr<NboardPlayer> NboardPlayer::Open(const std::string& player_arg,
                                                 const EngineProgram& program,
                                                 const std::vector<std::string>& argv,
                                                 const PlayerOptions& options, std::string* error) {
  std::unique_ptr<NboardPlayer> player(
      new NboardPlayer(player_arg, program, argv, options.time_limit));
  if (!player->session_.Start(error)) return nullptr;
  // Both calls return false only after the session has recorded a failure, so its reason can be
  // read below.
  if (!player->session_.Send("nboard 2") ||
      !player->Synchronise(player->session_.StartupDeadline())) {
    if (error) *error = player->session_.failure()->reason;
    return nullptr;
  }
  if (player->name_.empty()) {
    player->name_ = Utf8OfPath(PathFromUtf8(argv[0]).filename());
  }
  return player;
}

NboardPlayer::~NboardPlayer() {
  // A failed session has already stopped its program. The quit goes straight to the process, so a
  // failed write is not recorded as a session failure.
  if (!session_.failure() && session_.process().running()) {
    session_.process().Send("quit");
    session_.process().Stop(0.5);
  }
}

void NboardPlayer::Note(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.size() >= 3 && words[0] == "set" && words[1] == "myname") {
    name_ = ProgramText(words[2], 60);
  }
}

bool NboardPlayer::Synchronise(std::optional<Clock::time_point> deadline) {
  const int ping = next_ping_++;
  if (!session_.Send("ping " + std::to_string(ping))) return false;
  for (;;) {
    const std::optional<std::string> line = session_.ReadLine(deadline);
    if (!line) return false;
    const std::vector<std::string> words = Words(*line);
    if (words.size() >= 2 && words[0] == "pong") {
      int number = 0;
      const auto [end, problem] =
          std::from_chars(words[1].data(), words[1].data() + words[1].size(), number);
      // Ping numbers only grow, so a late pong 1 is passed over while pong 2 is awaited.
      if (problem == std::errc() && number >= ping) return true;
      continue;
    }
    Note(*line);
  }
}

bool NboardPlayer::Tell(const GameSoFar& game) {
  // The size test comes before std::equal, which reads known_.size() elements from game.moves.
  // After four known moves a game of six needs two move lines; a game of three, or one with a
  // different second move, is sent whole.
  const bool continues = told_ && start_ == game.start && known_.size() <= game.moves.size() &&
                         std::equal(known_.begin(), known_.end(), game.moves.begin());
  if (!continues) {
    if (!session_.Send("set game " + FormatGgfGame(game.start, game.moves))) return false;
  } else {
    for (size_t i = known_.size(); i < game.moves.size(); ++i) {
      const int square = game.moves[i];
      if (!session_.Send("move " +
                         (square == kPass ? std::string("PA") : game::SquareName(square)))) {
        return false;
      }
    }
  }
  told_ = true;
  start_ = game.start;
  known_ = game.moves;
  return true;
}

MoveAnswer NboardPlayer::Move(const GameSoFar& game) {
  const auto started = Clock::now();
  const auto deadline = session_.Deadline();
  // An answer that is not ok, an illegal move or an unexpected pass included, also fails the
  // session and stops the program, so later requests return that first failure.
  auto finish = [&](MoveAnswer answer) {
    answer.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (!answer.ok()) session_.Fail(answer.failure, answer.reason);
    return answer;
  };
  if (session_.failure()) return finish(*session_.failure());
  // The ping goes out before go, so an answer left over from an earlier search is dropped by
  // Synchronise instead of being taken for this one.
  if (!Tell(game) || (depth_ && !session_.Send("set depth " + std::to_string(*depth_))) ||
      !Synchronise(deadline) || !session_.Send("go")) {
    return finish(*session_.failure());
  }
  std::optional<Search> last_search;  // of this "go" only: earlier ones ended at the pong
  for (;;) {
    const std::optional<std::string> line = session_.ReadLine(deadline);
    if (!line) return finish(*session_.failure());
    const size_t first = line->find_first_not_of(" \t");
    // The npos test must come first: compare throws when its position is past the end.
    if (first == std::string::npos || line->compare(first, 3, "===") != 0) {
      if (std::optional<Search> search = ParseSearch(*line)) last_search = search;
      Note(*line);
      continue;
    }
    const std::string text = line->substr(first + 3);
    const std::optional<Answer> parsed = ParseAnswer(text);
    MoveAnswer answer;
    if (!parsed) {
      answer.failure = Failure::kMalformed;
      answer.reason = "answered \"" + ProgramText(*line) + "\", which is not a move";
    } else if (parsed->square == kPass) {
      answer.failure = Failure::kNoMove;
      answer.reason = "passed although it has a legal move";
    } else {
      answer.square = parsed->square;
      answer.score = parsed->score;
      // Only the latest search line counts: one at 100% for f5 does not make an answer of d6
      // solved.
      answer.solved = parsed->score && last_search && last_search->solved &&
                      last_search->square == parsed->square;
      if (!(game::LegalMoves(game.current) & game::SquareBit(parsed->square))) {
        answer.failure = Failure::kIllegal;
        answer.reason = "played " + game::SquareName(parsed->square) + ", an illegal move";
      }
    }
    return finish(answer);
  }
}

const PlayerKind& NboardKind() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const PlayerKind kind{
      "nboard",
      [](const PlayerSpec& player_spec) { return ExternalLabel(player_spec.program); },
      &OpenProgram<NboardPlayer>,
      [](const PlayerSpec& player_spec, std::string*) -> std::optional<PlayerFacts> {
        return PlayerFacts{player_spec.label, "NBoard", {ValueReport::Carrier::kScore, -1}};
      },
  };
  return kind;
}

}  // namespace host
