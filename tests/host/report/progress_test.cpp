// What a match shows: the progress line, what it says after each game and
// how often a log (rather than a terminal) gets one; the results of a
// pairing whose games were all stopped before their end.
#include "host/report/progress.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/report/match_report.h"

namespace {

// A schedule of `games` games between the players `labels`, none scored yet.
host::Standings Scheduled(const std::vector<std::string>& labels, size_t games) {
  host::Standings standings;
  for (const std::string& label : labels) standings.players.push_back({label + ".rvs", label});
  standings.pairs.assign(labels.size(), std::vector<host::Score>(labels.size()));
  standings.tasks.resize(games);
  return standings;
}

// A game `black` against `white` ending with `black_discs` to the rest; a
// forfeit by white when `forfeit`.
host::GameRecord Game(const std::string& black, const std::string& white, int black_discs,
                      bool forfeit = false) {
  host::GameRecord record;
  record.black = black;
  record.white = white;
  // Black's discs from the top left, white's on the rest of the board: a
  // finished game with no empty square.
  for (int square = 0; square < 64; ++square) {
    if (square < black_discs) {
      record.final.black |= uint64_t{1} << square;
    } else {
      record.final.white |= uint64_t{1} << square;
    }
  }
  if (forfeit) record.forfeit = host::Forfeit{game::Colour::White};
  return record;
}

TEST(ProgressLine, NamesTheRunningScoreOfTwoPlayersAndTheLastGame) {
  host::Standings match = Scheduled({"Kite", "Otter"}, 20);
  match.pairs[0][1] = {2, 0, 1};
  host::Standings tournament = Scheduled({"Kite", "Otter", "Ember"}, 6);
  const struct {
    const host::Standings& standings;
    size_t scored;
    host::GameRecord record;
    const char* line;
  } cases[] = {
      {match, 3, Game("Otter", "Kite", 40), "[ 3/20] Kite +2 =0 -1 Otter; last Otter-Kite 40-24"},
      {match, 20, Game("Kite", "Otter", 64, true),
       "[20/20] Kite +2 =0 -1 Otter; last Kite-Otter 64-0 (forfeit)"},
      {tournament, 1, Game("Ember", "Kite", 32), "[1/6] last Ember-Kite 32-32"},
  };
  for (const auto& c : cases) {
    host::GameTask task;
    task.black.label = c.record.black;
    task.white.label = c.record.white;
    EXPECT_EQ(host::FormatProgressLine(c.standings, c.scored, task, c.record), c.line);
  }
}

// Ctrl-C or Stop before a pairing's first game ended: no score of 50% over
// no games, no Elo of n/a, but the plain fact.
TEST(MatchReport, APairingWithNoGamesSaysSo) {
  const host::Standings match = Scheduled({"Kite", "Otter"}, 20);
  EXPECT_EQ(host::FormatMatchResult(match, std::nullopt), "Kite vs Otter: no games were played\n");
  host::Standings tournament = Scheduled({"Kite", "Otter", "Ember"}, 6);
  const host::GameRecord played = Game("Kite", "Otter", 40);
  tournament.games = {played};
  tournament.pairs[0][1].Add(played.BlackScore(), played.WhiteScore());
  tournament.pairs[1][0].Add(played.WhiteScore(), played.BlackScore());
  const std::string text = host::FormatTournamentResult(tournament, 2);
  EXPECT_NE(text.find("\nKite vs Otter: 1-0-0, Elo +inf"), std::string::npos) << text;
  EXPECT_NE(text.find("\nKite vs Ember: no games were played\n\nOtter vs Ember: no games were "
                      "played\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("0.0 of 0"), std::string::npos) << text;
  EXPECT_EQ(text.find("n/a"), std::string::npos) << text;
}

TEST(Progress, ALogGetsALineForEveryTwentiethOfTheGamesAndTheLast) {
  std::ostringstream log;
  host::Progress progress(log, false);
  for (size_t done = 1; done <= 45; ++done) progress.Update(std::to_string(done), done, 45);
  progress.Finish();
  std::string expected;
  for (size_t done = 2; done <= 44; done += 2) expected += std::to_string(done) + "\n";
  EXPECT_EQ(log.str(), expected + "45\n");
}

TEST(Progress, ATerminalLineIsRewrittenInPlaceAndEndedOnce) {
  std::ostringstream terminal;
  host::Progress progress(terminal, true);
  progress.Update("[1/2] long line", 1, 2);
  progress.Update("[2/2] short", 2, 2);
  progress.Finish();
  EXPECT_EQ(terminal.str(), "\r[1/2] long line\r[2/2] short    \n");
}

}  // namespace
