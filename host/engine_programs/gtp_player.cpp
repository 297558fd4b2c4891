/*
 * Plays games through a program that speaks GTP. Open starts it, greets it and settles game, board
 * size and clock; each Move then brings the engine's board up to the game, asks for a move and
 * checks the answer against the legal moves. All talk passes through Command, which numbers a
 * request and reads one response up to its blank line. The list of moves known to be on the
 * engine's board links one Move to the next, so normally only the opponent's latest move is sent.
 * Any failed answer ends the session, and later calls repeat it.
 */
#include "host/engine_programs/gtp_player.h"

#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "host/input/text.h"
#include "host/notation/position_text.h"
#include "host/system/path_text.h"

namespace host {

namespace {

const char* ColourWord(game::Colour colour) { return colour == game::Colour::Black ? "b" : "w"; }

}  // namespace

std::optional<GtpPlayer::Response> GtpPlayer::ParseResponse(const std::vector<std::string>& lines,
                                                            int id) {
  size_t i = 0;
  while (i < lines.size() && Trim(lines[i]).empty()) ++i;
  if (i >= lines.size()) return std::nullopt;
  const std::string& first = lines[i];
  if (first[0] != '=' && first[0] != '?') return std::nullopt;
  Response response;
  response.success = first[0] == '=';
  // Digits right after the status are the id and are dropped without being compared: "=5 d3" and
  // "=7 d3" both give "d3".
  size_t at = 1;
  while (at < first.size() && std::isdigit(static_cast<unsigned char>(first[at]))) ++at;
  std::string text = Trim(first.substr(at));
  if (at == 1) {
    // "= 5 d3": an id set apart, which only counts when it is ours and
    // something follows it.
    const std::string ours = std::to_string(id);
    // The space after the id is required, so with id 5 the answer "= 5" keeps "5" as its text and
    // "= 57 x" is left alone.
    if (text.rfind(ours + " ", 0) == 0) text = Trim(text.substr(ours.size()));
  }
  response.text = text;
  for (++i; i < lines.size() && !Trim(lines[i]).empty(); ++i) response.text += "\n" + lines[i];
  return response;
}

// The whole greeting shares one start-up deadline, not one per command. Returning nullptr destroys
// the half-opened player, whose destructor ends the program.
std::unique_ptr<GtpPlayer> GtpPlayer::Open(const std::string& player_arg,
                                           const EngineProgram& program,
                                           const std::vector<std::string>& argv,
                                           const PlayerOptions& options, std::string* error) {
  std::unique_ptr<GtpPlayer> player(new GtpPlayer(player_arg, program, argv, options.time_limit));
  if (!player->session_.Start(error)) return nullptr;
  auto failed = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  const auto deadline = player->session_.StartupDeadline();
  auto ask = [&](const std::string& command) { return player->Command(command, deadline); };
  // Any well-formed response will do, even a refusal: it shows that the program speaks GTP.
  const std::optional<Response> protocol = ask("protocol_version");
  if (!protocol) return failed(player->session_.failure()->reason);
  // Name and version are optional. If the program dies during either, the failure is kept, and the
  // check after list_commands reports it.
  if (const std::optional<Response> name = ask("name"); name && name->success) {
    player->name_ = ProgramText(name->text, 60);
  }
  if (const std::optional<Response> version = ask("version"); version && version->success) {
    player->version_ = ProgramText(version->text, 60);
  }
  const std::optional<Response> commands = ask("list_commands");
  if (!commands) return failed(player->session_.failure()->reason);
  std::string listed = Lower(commands->text);
  // Newlines at both ends let the search match whole lines, including the first and last:
  // "set_game" is found, "my_set_game" is not.
  listed.insert(listed.begin(), '\n');
  listed.push_back('\n');
  if (listed.find("\nset_game\n") != std::string::npos) {
    const std::optional<Response> othello = ask("set_game Othello");
    if (!othello) return failed(player->session_.failure()->reason);
    if (!othello->success) return failed("does not play Othello: " + ProgramText(othello->text));
  }
  const std::optional<Response> size = ask("boardsize 8");
  if (!size) return failed(player->session_.failure()->reason);
  if (!size->success) return failed("refuses an 8x8 board: " + ProgramText(size->text));
  std::string time_settings;
  if (program.time_settings) {
    // The engine's own clock, as the user set it; it keeps the time itself.
    const std::array<int, 3>& t = *program.time_settings;
    // The user's setting takes precedence over the limit per move; 300/0/0 is sent as
    // "time_settings 300 0 0".
    time_settings = "time_settings " + std::to_string(t[0]) + " " + std::to_string(t[1]) + " " +
                    std::to_string(t[2]);
  } else if (options.time_limit) {
    // Canadian byo-yomi of one move: the limit per move.  Optional in GTP.
    time_settings = "time_settings 0 " +
                    std::to_string(std::max(1, static_cast<int>(*options.time_limit))) + " 1";
  }
  // Only a missing response counts here; a refusal is accepted, since the engine may not have the
  // command.
  if (!time_settings.empty() && !ask(time_settings)) {
    return failed(player->session_.failure()->reason);
  }
  if (player->name_.empty()) {
    player->name_ = Utf8OfPath(PathFromUtf8(argv[0]).filename());
  }
  return player;
}

GtpPlayer::~GtpPlayer() {
  // After a failure the process has already been stopped, so "quit" goes only to a program still
  // in order, which then gets a moment to leave by itself.
  if (!session_.failure() && session_.process().running()) {
    session_.process().Send("quit");
    session_.process().Stop(0.5);
  }
}

std::string GtpPlayer::Description() const {
  std::string text = player_arg_ + ": " + name_;
  if (!version_.empty()) text += " " + version_;
  return text + ", GTP";
}

// Whenever this returns nullopt, the session's failure is set, and callers dereference it without
// a test. ParseResponse cannot break this, because the first line kept has been checked to start
// with "=" or "?".
std::optional<GtpPlayer::Response> GtpPlayer::Command(const std::string& command,
                                                      std::optional<Clock::time_point> deadline) {
  const int id = next_id_++;
  if (!session_.Send(std::to_string(id) + " " + command)) return std::nullopt;
  std::vector<std::string> lines;
  for (;;) {
    const std::optional<std::string> line = session_.ReadLine(deadline);
    if (!line) return std::nullopt;
    if (lines.empty() && Trim(*line).empty()) continue;  // stray blank lines
    if (lines.empty() && (*line)[0] != '=' && (*line)[0] != '?') {
      session_.Fail(Failure::kMalformed, "answered \"" + ProgramText(*line) + "\" to \"" + command +
                                             "\", which is not a GTP response");
      return std::nullopt;
    }
    // The blank line ends the response; reading up to it leaves the stream at the start of the
    // next one.
    if (Trim(*line).empty()) break;
    lines.push_back(*line);
  }
  return ParseResponse(lines, id);
}

bool GtpPlayer::Catch(const GameSoFar& game, std::optional<Clock::time_point> deadline) {
  // The engine's board can be kept only if its moves are a prefix of the game's. With d3 c5 known
  // and d3 c5 f6 played, only "play b f6" is sent; a different or shorter game clears the board
  // and replays everything.
  const bool continues = started_game_ && known_.size() <= game.moves.size() &&
                         std::equal(known_.begin(), known_.end(), game.moves.begin());
  if (!continues) {
    const std::optional<Response> cleared = Command("clear_board", deadline);
    if (!cleared) return false;
    if (!cleared->success) {
      session_.Fail(Failure::kRejected, "refused clear_board: " + ProgramText(cleared->text));
      return false;
    }
    started_game_ = true;
    known_.clear();
  }
  // The known moves are replayed on the host's side only, to learn whose turn it is, since passes
  // make the colour differ from simple alternation.
  game::Position p = game.start;
  for (size_t i = 0; i < known_.size(); ++i) {
    if (known_[i] == kPass) {
      game::Pass(p);
    } else {
      game::Play(p, known_[i]);
    }
  }
  for (size_t i = known_.size(); i < game.moves.size(); ++i) {
    const int square = game.moves[i];
    const std::string vertex = square == kPass ? "pass" : game::SquareName(square);
    const std::optional<Response> played =
        Command(std::string("play ") + ColourWord(p.to_move) + " " + vertex, deadline);
    if (!played) return false;
    // A refused pass is fine: the engine takes the next move of the same
    // colour as the pass.  A refused move means it cannot follow the game.
    if (!played->success && square != kPass) {
      session_.Fail(Failure::kRejected, "refused the move " + std::string(ColourWord(p.to_move)) +
                                            " " + vertex + ": " + ProgramText(played->text));
      return false;
    }
    if (square == kPass) {
      game::Pass(p);
    } else {
      game::Play(p, square);
    }
    // Recorded move by move, refused passes included, so the list stays in step with the game's
    // moves.
    known_.push_back(square);
  }
  return true;
}

MoveAnswer GtpPlayer::Move(const GameSoFar& game) {
  const auto started = Clock::now();
  // One deadline covers the whole turn: catching up and genmove share the time limit.
  const auto deadline = session_.Deadline();
  auto finish = [&](MoveAnswer answer) {
    answer.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return answer;
  };
  if (session_.failure()) return finish(*session_.failure());
  if (game.start != game::StartPosition()) {
    session_.Fail(Failure::kRejected,
                  "cannot be given a set-up board: GTP games start from the starting position");
    return finish(*session_.failure());
  }
  if (!Catch(game, deadline)) return finish(*session_.failure());
  const std::string command = std::string("genmove ") + ColourWord(game.current.to_move);
  const std::optional<Response> response = Command(command, deadline);
  if (!response) return finish(*session_.failure());
  MoveAnswer answer;
  // Lower case lets "D3", "PASS" and "Resign" be read like their small forms.
  const std::string vertex = Lower(response->text);
  if (!response->success) {
    answer.failure = Failure::kMalformed;
    answer.reason = "refused \"" + command + "\": " + ProgramText(response->text);
  } else if (vertex == "pass") {
    answer.failure = Failure::kNoMove;
    answer.reason = "passed although it has a legal move";
  } else if (vertex == "resign") {
    answer.failure = Failure::kResigned;
    answer.reason = "resigned";
  } else if (const int square = game::ParseSquare(vertex); square >= 0) {
    answer.square = square;
    // The engine's word is not taken for legality; its square must be among the legal moves of the
    // host's own position.
    if (!(game::LegalMoves(game.current) & game::SquareBit(square))) {
      answer.failure = Failure::kIllegal;
      answer.reason = "played " + vertex + ", an illegal move";
    } else {
      // Without this the next Catch would send the engine its own move a second time. If the game
      // goes on differently, the prefix test there notices and starts over.
      known_ = game.moves;
      known_.push_back(square);  // genmove plays the move on the engine's board
    }
  } else {
    answer.failure = Failure::kMalformed;
    answer.reason = "answered \"" + ProgramText(response->text) + "\" to \"" + command +
                    "\", which is not a move";
  }
  // Resigning, passing and illegal moves also stop the program, as its board can no longer be
  // relied on to match the game.
  if (!answer.ok()) session_.Fail(answer.failure, answer.reason);
  return finish(answer);
}

// Built once, on the first call, so the reference stays good for the rest of the run. The facts
// come from the spec alone, without starting the program.
const PlayerKind& GtpKind() {
  static const PlayerKind kind{
      "gtp",
      [](const PlayerSpec& player_spec) { return ExternalLabel(player_spec.program); },
      &OpenProgram<GtpPlayer>,
      [](const PlayerSpec& player_spec, std::string*) -> std::optional<PlayerFacts> {
        return PlayerFacts{player_spec.label, "GTP", {}};
      },
  };
  return kind;
}

}  // namespace host
