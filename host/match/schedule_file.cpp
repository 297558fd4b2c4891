/*
 * Turns a match schedule into JSON text and back, and tells where two schedules part. ScheduleJson
 * is the common base: FormatSchedule adds the shard to it, while ScheduleDifference compares two
 * of them without it, so that the shards of one match count as the same schedule. The keys
 * ParseSchedule and ReadPlayer look up must match those that ScheduleJson and PlayerJson write.
 * The two file functions add the path, a size limit and errors that name the file.
 */
#include "host/match/schedule_file.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/input/printable.h"
#include "host/match/records.h"
#include "host/system/path_text.h"

namespace host {

namespace {

using Json = nlohmann::ordered_json;

// The first line of the file names its form, for a later version to read.
constexpr const char* kFormat = "reversi match schedule 1";
// Larger than any schedule of kMaxGames games a pairing and kMaxOpenings
// openings needs: a bigger file is not ours.
constexpr std::uintmax_t kMaxScheduleBytes = 64u << 20;

// The plugin and program keys are left out when empty, and ReadPlayer treats both as optional.
Json PlayerJson(const PlayerSpec& p) {
  Json player = {{"label", p.label}, {"kind", p.kind}, {"source", p.source}};
  if (!p.plugin.empty()) player["plugin"] = p.plugin;
  if (!p.program.command.empty()) {
    const EngineProgram& e = p.program;
    Json program = {{"protocol", e.protocol == EngineProgram::Protocol::kGtp ? "gtp" : "nboard"},
                    {"command", e.command},
                    {"name", e.name},
                    {"dir", e.dir}};
    // An unset depth or time setting is written as null rather than left out, because ReadPlayer
    // fetches both with at(), which throws on a missing key.
    program["depth"] = e.depth ? Json(*e.depth) : Json();
    program["time_settings"] = e.time_settings ? Json(*e.time_settings) : Json();
    player["program"] = program;
  }
  return player;
}

// A missing or mistyped field throws a Json::exception, which ParseSchedule catches; call it only
// from inside such a try block.
PlayerSpec ReadPlayer(const Json& j) {
  PlayerSpec p;
  p.label = j.at("label").get<std::string>();
  p.kind = j.at("kind").get<std::string>();
  p.source = j.at("source").get<std::string>();
  p.plugin = j.value("plugin", std::string());
  if (j.contains("program")) {
    const Json& e = j.at("program");
    p.program.protocol = e.at("protocol").get<std::string>() == "gtp"
                             ? EngineProgram::Protocol::kGtp
                             : EngineProgram::Protocol::kNboard;
    p.program.command = e.at("command").get<std::string>();
    p.program.name = e.at("name").get<std::string>();
    p.program.dir = e.at("dir").get<std::string>();
    if (!e.at("depth").is_null()) p.program.depth = e.at("depth").get<int>();
    if (!e.at("time_settings").is_null()) {
      p.program.time_settings = e.at("time_settings").get<std::array<int, 3>>();
    }
  }
  return p;
}

// The schedule without the part played: what every part of it shares.
Json ScheduleJson(const MatchSchedule& s) {
  const RoundRobinOptions& o = s.options;
  Json j = {{"format", kFormat}, {"kind", s.kind}};
  j["players"] = Json::array();
  for (const PlayerSpec& p : s.players) j["players"].push_back(PlayerJson(p));
  j["gauntlet"] = o.gauntlet;
  j["games_per_pairing"] = o.games_per_pairing;
  j["time_limit"] = o.pool.time_limit ? Json(*o.pool.time_limit) : Json();
  j["sprt"] = o.sprt ? Json{{"elo0", o.sprt->elo0},
                            {"elo1", o.sprt->elo1},
                            {"alpha", o.sprt->alpha},
                            {"beta", o.sprt->beta}}
                     : Json();
  j["openings"] = Json::array();
  for (const Line& line : o.openings) {
    j["openings"].push_back(
        {{"start", FormatBoard(line.start)}, {"moves", FormatTranscript(line.moves)}});
  }
  return j;
}

// Joins the labels for a message, as in "Kite, Otter"; a player without one shows as "?".
std::string Labels(const Json& players) {
  std::string text;
  for (const Json& p : players) text += (text.empty() ? "" : ", ") + p.value("label", "?");
  return text;
}

std::string Value(const Json& j) { return Printable(j.dump(), 120); }

}  // namespace

std::string FormatSchedule(const MatchSchedule& schedule) {
  Json j = ScheduleJson(schedule);
  j["shard"] = FormatShard(schedule.options.shard);
  // The shard is added here and not in ScheduleJson, which keeps it out of comparisons.
  return j.dump(1) + "\n";
}

std::optional<MatchSchedule> ParseSchedule(const std::string& text, std::string* error) {
  // The false turns exceptions off, so malformed text comes back as a discarded value. The tests
  // below run in this order because value() throws on anything but an object.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || j.value("format", "") != kFormat) {
    if (error) *error = "not a match schedule";
    return std::nullopt;
  }
  // The at() and get() calls throw on a missing key or a wrong type, and the one catch below turns
  // them all into an error text.
  try {
    MatchSchedule s;
    s.kind = j.at("kind").get<std::string>();
    for (const Json& p : j.at("players")) s.players.push_back(ReadPlayer(p));
    RoundRobinOptions& o = s.options;
    o.gauntlet = j.at("gauntlet").get<bool>();
    o.games_per_pairing = j.at("games_per_pairing").get<int>();
    // Null stands for no limit, so the option keeps its unset default; the SPRT is handled the
    // same way.
    if (!j.at("time_limit").is_null()) o.pool.time_limit = j.at("time_limit").get<double>();
    if (!j.at("sprt").is_null()) {
      const Json& t = j.at("sprt");
      o.sprt = SprtSettings{};
      o.sprt->elo0 = t.at("elo0").get<double>();
      o.sprt->elo1 = t.at("elo1").get<double>();
      o.sprt->alpha = t.at("alpha").get<double>();
      o.sprt->beta = t.at("beta").get<double>();
    }
    for (const Json& line : j.at("openings")) {
      std::string why;
      const std::optional<game::Position> start =
          ParsePosition(line.at("start").get<std::string>(), &why);
      std::optional<Line> parsed;
      // The moves are read from this opening's own start position. `why` holds the message of
      // whichever step failed, and the number counts from 1: with two openings already stored, the
      // failing one is "opening 3".
      if (start) parsed = ParseTranscript(line.at("moves").get<std::string>(), &why, *start);
      if (!parsed) {
        if (error) *error = "opening " + std::to_string(o.openings.size() + 1) + ": " + why;
        return std::nullopt;
      }
      o.openings.push_back(*parsed);
    }
    const std::optional<Shard> shard = ParseShard(j.at("shard").get<std::string>());
    // Well-formed JSON can still describe no usable match. Scheduling needs two players and an
    // opening to produce any game, and it halves the games a pairing, so an odd number would lose
    // one.
    if (!shard || s.players.size() < 2 || o.games_per_pairing < 2 || o.games_per_pairing % 2 != 0 ||
        o.openings.empty()) {
      if (error) *error = "not a match schedule";
      return std::nullopt;
    }
    o.shard = *shard;
    return s;
  } catch (const Json::exception& e) {
    if (error) *error = std::string("not a match schedule: ") + e.what();
    return std::nullopt;
  }
}

// Reports only the first difference, going from the broadest to the finest: kind, players,
// settings, limits, then openings.
std::string ScheduleDifference(const MatchSchedule& here, const MatchSchedule& folder) {
  const Json a = ScheduleJson(here);
  const Json b = ScheduleJson(folder);
  if (a == b) return "";
  auto differ = [&](const char* what, const std::string& x, const std::string& y) {
    return std::string(what) + ": " + x + " here, " + y + " in the folder";
  };
  if (a["kind"] != b["kind"] || a["gauntlet"] != b["gauntlet"]) {
    auto kind = [](const Json& j) {
      return j["gauntlet"].get<bool>() ? std::string("gauntlet") : j["kind"].get<std::string>();
    };
    return differ("the kind of match", kind(a), kind(b));
  }
  // Compared before the settings, so that a different line-up is reported by its names and not as
  // a dump of one player's settings.
  if (Labels(a["players"]) != Labels(b["players"])) {
    return differ("the players", Labels(a["players"]), Labels(b["players"]));
  }
  for (size_t i = 0; i < a["players"].size(); ++i) {
    if (a["players"][i] != b["players"][i]) {
      return differ(("the settings of " + a["players"][i].value("label", "?")).c_str(),
                    Value(a["players"][i]), Value(b["players"][i]));
    }
  }
  for (const char* key : {"games_per_pairing", "time_limit", "sprt"}) {
    if (a[key] != b[key]) {
      const std::string name = key == std::string("games_per_pairing") ? "the games a pairing"
                               : key == std::string("sprt")            ? "the SPRT"
                                                                       : "the time limit";
      return differ(name.c_str(), Value(a[key]), Value(b[key]));
    }
  }
  const Json& x = a["openings"];
  const Json& y = b["openings"];
  for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
    // With 10 openings here and 12 in the folder, the first ten alike, i = 10 reports the two
    // counts. This test must come before x[i] and y[i], since indexing a const JSON array past its
    // end is undefined.
    if (i >= x.size() || i >= y.size()) {
      return differ("the openings", std::to_string(x.size()), std::to_string(y.size()));
    }
    if (x[i] != y[i]) {
      return differ(("opening " + std::to_string(i + 1)).c_str(), Value(x[i]["moves"]),
                    Value(y[i]["moves"]));
    }
  }
  // The checks above cover each key ScheduleJson writes except the fixed format. A key added there
  // without a check here ends at this vague message.
  return "the schedules differ";
}

bool WriteScheduleFile(const std::string& dir, const MatchSchedule& schedule, std::string* error) {
  return WriteNewFile(Utf8OfPath(PathFromUtf8(dir) / kScheduleFile), FormatSchedule(schedule),
                      error);
}

std::optional<MatchSchedule> ReadScheduleFile(const std::string& dir, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path path = PathFromUtf8(dir) / kScheduleFile;
  std::error_code code;
  // Cleared first, because nullopt with an empty error is how the caller learns that there is no
  // schedule file.
  if (error) error->clear();
  if (!fs::exists(path, code)) return std::nullopt;
  // The size is checked before reading, so an oversized file is never loaded into memory. The
  // error code overload reports a failure through `code` instead of throwing.
  const std::uintmax_t size = fs::file_size(path, code);
  if (code || size > kMaxScheduleBytes) {
    if (error) *error = Utf8OfPath(path) + ": not a match schedule";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // A file that cannot be opened leaves the text empty, which ParseSchedule rejects, so this case
  // needs no check of its own.
  text << in.rdbuf();
  std::string why;
  std::optional<MatchSchedule> schedule = ParseSchedule(text.str(), &why);
  if (!schedule && error) *error = Utf8OfPath(path) + ": " + why;
  return schedule;
}

}  // namespace host
