#pragma once
// The schedule of a match as its records folder keeps it ("schedule.json"):
// the players and their settings, the games a pairing, the openings in
// order (random ones as drawn from their seed), the time limit, the SPRT and
// the part played.  A match writes it before its first game; `--resume`
// and `reversi report` read it back to tell which games belong where.
#include <optional>
#include <string>
#include <vector>

#include "host/match/round_robin.h"

namespace host {

inline constexpr const char* kScheduleFile = "schedule.json";

struct MatchSchedule {
  std::string kind = "match";  // "match" or "tournament": how the report is written
  std::vector<PlayerSpec> players;
  // Of these only what fixes the games counts: games_per_pairing, openings,
  // gauntlet, pool.time_limit, sprt and shard.
  RoundRobinOptions options;
};

// The schedule's text, a JSON object.
std::string FormatSchedule(const MatchSchedule& schedule);

// nullopt and an error for text that is not a schedule.
std::optional<MatchSchedule> ParseSchedule(const std::string& text, std::string* error);

// How `folder`'s schedule differs from `here` (the command's), one line
// ("the players: Kite, Otter here, Kite, Ember in the folder"), the part
// played left out; empty when they are one schedule.
std::string ScheduleDifference(const MatchSchedule& here, const MatchSchedule& folder);

// <dir>/schedule.json, written as a new file.
bool WriteScheduleFile(const std::string& dir, const MatchSchedule& schedule, std::string* error);

// The schedule in `dir`; nullopt with an empty error when there is none.
std::optional<MatchSchedule> ReadScheduleFile(const std::string& dir, std::string* error);

}  // namespace host
