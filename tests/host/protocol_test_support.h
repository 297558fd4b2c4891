#pragma once
// What the tests of the NBoard and GTP adapters share: game records and
// boards for the GUIs' commands, and runs of the `reversi` program.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host_test_support.h"

namespace protocol_test {

// A GGF record of `board` (64 cells "-*O" a1..h8, then the side) and moves.
inline std::string Ggf(const std::string& board, const std::string& moves = "") {
  return "(;GM[Othello]PC[NBoard]DT[2014-02-21 20:52:27 GMT]PB[me]PW[you]RE[?]TI[5:00]TY[8]BO[8 " +
         board + "]" + moves + ";)";
}

inline const std::string kStartBoard =
    std::string(27, '-') + "O*" + std::string(6, '-') + "*O" + std::string(27, '-') + " *";
// White to move and must pass: black a1, white b1 and b2.  Black then plays
// c1, after which white must pass again, or c3 (white answers b3).
inline const std::string kWhitePassesBoard =
    "*O------"
    "-O------" +
    std::string(48, '-') + " O";
// The same with the colours exchanged: black must pass.
inline const std::string kBlackPassesBoard =
    "O*------"
    "-*------" +
    std::string(48, '-') + " *";
// A finished game: black a1, nothing else.
inline const std::string kOverBoard = "*" + std::string(63, '-') + " O";

// A whole game from the start in which white passes after a1 and black
// after b8 ("--"); it ends with a full board, black 40, white 24.
inline const std::vector<std::string> kGameWithPasses = {
    "e6", "f6", "g6", "e3", "d3", "c6", "f4", "d2", "e2", "f7", "c3", "g5", "c2", "d6", "h6", "d1",
    "e7", "h5", "e1", "g3", "f8", "g7", "h8", "e8", "c4", "g8", "h2", "f3", "f2", "f1", "d7", "d8",
    "c1", "g1", "h1", "g4", "f5", "b3", "b7", "b5", "g2", "h7", "c7", "b1", "c8", "h3", "h4", "a8",
    "a1", "--", "b6", "a6", "a5", "a4", "c5", "b2", "a3", "b4", "a7", "b8", "--", "a2"};

struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline ProgramRun Reversi(const std::string& arguments, const std::string& input) {
  host_test::TempDir dir;
  const std::string in = dir.path() + "/in";
  std::ofstream(in, std::ios::binary) << input;
  const std::string command = std::string(REVERSI_BINARY) + " " + arguments + " < " + in + " > " +
                              dir.path() + "/out 2> " + dir.path() + "/err";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir.path() + "/out"),
          ReadFile(dir.path() + "/err")};
}

inline std::string PluginPath(const std::string& file) {
  return std::string(PLUGIN_DIR) + "/" + file;
}

}  // namespace protocol_test
