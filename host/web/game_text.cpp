/*
 * Turns pasted or opened text into a GameText and words a game's result for a person. ReadGameText
 * trims the text and picks the reader: text holding "(;" goes to the GGF reader first, and the
 * rest to the transcript reader, which also handles .txt records. Both readers check the moves by
 * replaying or parsing them before they return anything, so a returned game has moves that fit its
 * start position. The `error` pointer is written on failure and must not be null.
 */
#include "host/web/game_text.h"

#include <algorithm>
#include <sstream>

#include "host/input/printable.h"
#include "host/input/text.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host/player/game_record.h"

namespace host::web {

namespace {

// `ParseGgf` puts its own reason in `error`, which is then prefixed here, so the reader sees both
// what failed and why.
std::optional<GameText> FromGgf(const std::string& text, std::string* error) {
  const std::optional<GgfGame> ggf = ParseGgf(text, error);
  if (!ggf) {
    *error = "not a GGF Othello record: " + *error;
    return std::nullopt;
  }
  // A record can be well formed and still hold impossible moves. The replay catches that before a
  // field is copied.
  if (!ReplayGgf(*ggf, error)) {
    *error = "the record does not replay: " + *error;
    return std::nullopt;
  }
  GameText game;
  game.format = "ggf";
  game.properties = ggf->properties;
  // A missing property becomes an empty string, which GameText uses for "not told".
  auto property = [&](const char* name) {
    const auto found = ggf->properties.find(name);
    return found == ggf->properties.end() ? std::string() : found->second;
  };
  game.black = property("PB");
  game.white = property("PW");
  game.result = property("RE");
  game.start = ggf->start;
  game.moves = ggf->moves;
  game.movers = ggf->movers;
  return game;
}

// The host's .txt record, or a transcript with or without comment lines.
std::optional<GameText> FromTranscript(const std::string& text, std::string* error) {
  GameText game;
  game.format = "transcript";
  game.start = game::StartPosition();
  std::string moves;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = Trim(line);
    // Move lines are joined without a separator, so "f5d6" and "c3" on two lines parse as
    // "f5d6c3". Parsing waits until the loop ends, because a "# start:" line may come after the
    // moves and still decides where they begin.
    if (!line.starts_with("#")) {
      moves += line;
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = Trim(line.substr(1, colon - 1));
    const std::string value = Trim(line.substr(colon + 1));
    if (key == "black") game.black = value;
    if (key == "white") game.white = value;
    if (key == "result") game.result = value;
    if (key == "start") {
      std::string position_error;
      const std::optional<game::Position> start = ParsePosition(value, &position_error);
      if (!start) {
        *error = "the record's start position: " + position_error;
        return std::nullopt;
      }
      game.start = *start;
    }
    // A comment line with a colon, even one with an unknown key, makes the format "txt". One
    // without a colon is skipped above and leaves it "transcript".
    game.format = "txt";
  }
  const std::optional<Line> line_played = ParseTranscript(moves, error, game.start);
  if (!line_played) return std::nullopt;
  game::Position p = game.start;
  // The mover is read before the move is applied, since `to_move` belongs to the position the move
  // is made in. This keeps `movers` the same length as `moves`, passes included.
  for (const int square : line_played->moves) {
    game.movers.push_back(p.to_move);
    if (square == kPass) {
      game::Pass(p);
    } else {
      game::Play(p, square);
    }
  }
  game.moves = line_played->moves;
  return game;
}

}  // namespace

std::optional<GameText> ReadGameText(const std::string& text, std::string* error) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) {
    *error = "the record is empty: paste or open a GGF record, a .txt record or a transcript";
    return std::nullopt;
  }
  // Whatever the GGF reader takes is a GGF record, a game server's numbered
  // one ("1 (;GM[Othello]...;)") too; a .txt record whose player is named
  // "(;x" is still read as one.
  if (trimmed.find("(;") != std::string::npos) {
    std::string ggf_error;
    std::optional<GameText> game = FromGgf(trimmed, &ggf_error);
    // Text that begins with "(;" can only be meant as GGF, so its GGF error is final. With "(;"
    // further in, as in "# black: (;x", a failed GGF reading falls through to the transcript
    // reader.
    if (game || trimmed.starts_with("(;")) {
      if (!game) *error = ggf_error;
      return game;
    }
    std::string transcript_error;
    game = FromTranscript(trimmed, &transcript_error);
    if (!game) *error = ggf_error;
    return game;
  }
  std::string transcript_error;
  std::optional<GameText> game = FromTranscript(trimmed, &transcript_error);
  if (!game) {
    *error = "neither a GGF record (\"(;GM[Othello]...;)\") nor a transcript: " + transcript_error;
  }
  return game;
}

std::string PersonResult(const GameText& game, const game::Position& final) {
  if (game::GameOver(final)) {
    // Scored as the records score it: the empty squares of a game ended
    // early go to the winner.
    GameRecord record;
    // Only the final position is set, as the score and the winner are taken from it. With 40 black
    // discs, 20 white and 4 empty squares, black gets 44 and the text is "black wins 44–20". The
    // larger count comes first whoever won.
    record.final = final;
    const int black = record.BlackScore();
    const int white = record.WhiteScore();
    const std::optional<game::Colour> winner = record.Winner();
    if (!winner) return "draw " + std::to_string(black) + "–" + std::to_string(white);
    return std::string(ColourName(*winner)) + " wins " + std::to_string(std::max(black, white)) +
           "–" + std::to_string(std::min(black, white));
  }
  std::string text = "black " + std::to_string(game::DiscCount(final, game::Colour::Black)) +
                     ", white " + std::to_string(game::DiscCount(final, game::Colour::White)) +
                     ", not played to the end";
  // The result is text from the record, so it goes through `Printable` before it is shown.
  if (!game.result.empty()) text += " (result in the record: " + Printable(game.result) + ")";
  return text;
}

}  // namespace host::web
