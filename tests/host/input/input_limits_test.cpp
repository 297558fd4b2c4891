// What the host answers to input no one should send it, for every reader of
// files, arguments and streams: an over-long line, an endless or huge file, a
// record with thousands of moves, binary garbage.  Each gets a short one-line
// error that cannot drive the terminal, memory stays bounded (the readers stop
// at their limits), and nothing already written is touched.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/cli/commands.h"
#include "host/input/bounded_line.h"
#include "host/match/openings.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host_test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kLongLength = std::to_string(host::kMaxLineLength);

// Every byte value in turn, with line ends now and then.
std::string BinaryGarbage(size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) text += static_cast<char>(i * 7 % 256);
  return text;
}

// A whole game (each side plays its first legal square) and then more moves.
std::string ThousandsOfMoves() {
  game::Position p = game::StartPosition();
  std::string text;
  while (!game::GameOver(p)) {
    if (!game::LegalMoves(p)) {
      game::Pass(p);
      continue;
    }
    const int square = game::Squares(game::LegalMoves(p))[0];
    text += game::SquareName(square);
    game::Play(p, square);
  }
  for (int i = 0; i < 3000; ++i) text += "a1";
  return text;
}

// A message for the user: one line, short, nothing but printable ASCII.
void ExpectShortPrintableLine(const std::string& message) {
  EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
  for (const char c : message) {
    ASSERT_TRUE(c >= 0x20 && c < 0x7f)
        << "byte " << int(static_cast<unsigned char>(c)) << " in: " << message.substr(0, 400);
  }
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(InputLimits, OpeningsFiles) {
  host_test::TempDir dir;
  const fs::path file = fs::path(dir.path()) / "openings.txt";
  std::string too_many;
  for (size_t i = 0; i <= host::kMaxOpenings; ++i) too_many += "f5\n";
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"an over-long line", std::string(host::kMaxLineLength + 1, 'f') + "\n",
       ":1: line longer than"},
      {"an endless line (no line end)", std::string(host::kMaxLineLength * 4, '\0'),
       ":1: line longer than"},
      {"binary garbage", BinaryGarbage(4096), ":1: malformed position"},
      {"terminal escapes", "f5\n\x1b[2J\x1b]0;owned\x07\n", ":2: malformed transcript \"\\x1b[2J"},
      {"thousands of moves", ThousandsOfMoves() + "\n", "comes after the end of the game"},
      {"more openings than the bound", too_many, "more than 100000 openings"},
      {"nothing but comments", "# none\n\n", "no openings in the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(file, c.text);
    std::string error;
    EXPECT_FALSE(host::LoadOpenings(file.string(), &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 400);
    ExpectShortPrintableLine(error);
  }
}

TEST(InputLimits, OpeningsFilesThatCannotBeRead) {
  host_test::TempDir dir;
  const struct {
    std::string path;
    const char* error;
  } cases[] = {
      {dir.path(), ": cannot be read (Is a directory)"},
      {dir.path() + "/missing.txt", "missing.txt: cannot be read"},
      {"/dev/null", "/dev/null: no openings in the file"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(host::LoadOpenings(c.path, &error)) << c.path;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(InputLimits, EndlessOpeningsStreamsStopAtTheirLimit) {
  // /dev/zero never ends a line; `yes` never ends the file.  Each reader
  // stops at its bound instead of filling memory.
  std::string error;
  EXPECT_FALSE(host::LoadOpenings("/dev/zero", &error));
  EXPECT_NE(error.find("/dev/zero:1: line longer than " + kLongLength), std::string::npos) << error;
  signal(SIGPIPE, SIG_IGN);
  FILE* yes = popen("yes f5", "r");
  ASSERT_NE(yes, nullptr);
  EXPECT_FALSE(host::LoadOpenings("/proc/self/fd/" + std::to_string(fileno(yes)), &error));
  pclose(yes);
  EXPECT_NE(error.find("more than 100000 openings"), std::string::npos) << error;
}

TEST(InputLimits, PositionsAndTranscripts) {
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"an over-long argument", std::string(1 << 20, 'x'), "(1048576 bytes)\": expected"},
      {"binary garbage", BinaryGarbage(4096), "malformed position"},
      {"terminal escapes", "\x1b[2J\x1b]0;owned\x07", "malformed position \"\\x1b[2J\\x1b]0;"},
      {"a board with a control character", "\x1b" + std::string(63, '-') + " X",
       "square a1 is '\\x1b'"},
      {"thousands of moves", ThousandsOfMoves(), "comes after the end of the game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(host::ParsePosition(c.text, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 400);
    ExpectShortPrintableLine(error);
  }
}

TEST(InputLimits, GgfRecords) {
  const std::string head =
      "(;GM[Othello]BO[8 ---------------------------O*------*O--------------------------- *]";
  std::string many_moves = head;
  for (int i = 0; i < 3000; ++i) many_moves += i % 2 ? "W[PA]" : "B[f5]";
  many_moves += ";)";
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"a value that never closes", head + "PB[" + std::string(1 << 20, 'x'), "PB is not closed"},
      {"binary garbage", BinaryGarbage(4096), "no GGF record"},
      {"garbage in a move", head + "B[\x1b[2J" + std::string(5000, 'z') + "];)",
       "move \"\\x1b[2Jzzz"},
      {"thousands of moves", many_moves, "move 2: a pass although white can move"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::optional<host::GgfGame> game = host::ParseGgf(c.text, &error);
    if (game) EXPECT_FALSE(host::ReplayGgf(*game, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 400);
    ExpectShortPrintableLine(error);
  }
}

TEST(InputLimits, TerminalPlayFromAnEndlessStreamStops) {
  // As `reversi play Otter < /dev/zero`: the first line never ends.
  std::istringstream in(std::string(host::kMaxLineLength * 4, '\0'));
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(host::RunCommand({"play", host_test::OtterPath()}, in, out, err), 1);
  EXPECT_NE(out.str().find("error: a line longer than " + kLongLength + " characters\n"),
            std::string::npos)
      << out.str();
  EXPECT_GT(in.rdbuf()->in_avail(), 0);  // it stopped reading
}

TEST(InputLimits, ABadOpeningsFileLeavesEarlierRecordsAlone) {
  host_test::TempDir dir;
  const fs::path record = fs::path(dir.path()) / "001-Otter-Otter#2.ggf";
  WriteFile(record, "an earlier game");
  const fs::path openings = fs::path(dir.path()) / "bad.txt";
  WriteFile(openings, BinaryGarbage(100000));
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  const int status = host::RunCommand({"match", host_test::OtterPath(), host_test::OtterPath(),
                                       "--openings", openings.string(), "--records", dir.path()},
                                      in, out, err);
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.str().find("bad.txt:1: malformed position"), std::string::npos) << err.str();
  std::ifstream kept(record);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an earlier game");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2);
}

}  // namespace
