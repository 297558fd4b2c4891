#include "host/match/records.h"

#include <filesystem>
#include <fstream>

#include "host/notation/ggf.h"
#include "host/notation/position_text.h"

namespace host {

std::string DescribeResult(const GameRecord& record) {
  std::string text =
      std::to_string(record.BlackScore()) + "-" + std::to_string(record.WhiteScore());
  const std::optional<game::Colour> winner = record.Winner();
  if (!winner) return text + ", draw";
  text += std::string(", ") + ColourName(*winner) + " wins";
  if (record.forfeit) text += " by forfeit";
  return text;
}

std::string FormatTranscriptFile(const GameRecord& record) {
  std::string text = "# black: " + record.black + "\n# white: " + record.white + "\n";
  text += "# result: " + DescribeResult(record) + "\n";
  if (record.forfeit) {
    text += std::string("# forfeit: ") + ColourName(record.forfeit->loser) + " (" +
            (record.forfeit->loser == game::Colour::Black ? record.black : record.white) + ") " +
            record.forfeit->reason + "\n";
  }
  if (record.start != game::StartPosition()) text += "# start: " + FormatBoard(record.start) + "\n";
  text += FormatTranscript(record.Squares()) + "\n";
  return text;
}

std::string FileSafe(const std::string& label) {
  std::string safe;
  for (char c : label) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-' || c == '#';
    safe += plain ? c : '_';
  }
  return safe.empty() ? "_" : safe;
}

bool WriteGameFiles(const std::string& dir, const std::string& stem, const GameRecord& record,
                    std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(dir, code);
  if (code) {
    if (error) *error = dir + ": " + code.message();
    return false;
  }
  const std::filesystem::path base = std::filesystem::path(dir) / stem;
  const std::pair<std::string, std::string> files[] = {
      {base.string() + ".ggf", FormatGgf(record) + "\n"},
      {base.string() + ".txt", FormatTranscriptFile(record)},
  };
  for (const auto& [path, content] : files) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) {
      if (error) *error = path + ": cannot be written";
      return false;
    }
  }
  return true;
}

}  // namespace host
