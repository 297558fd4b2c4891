/*
 * Builds and shows the running line of a match or tournament. GameEnded formats each game that was
 * played and hands the line to Update, which overwrites the last one on a terminal or thins the
 * lines out in a log. Finish is called once after the last update.
 */
#include "host/report/progress.h"

#include <algorithm>

#include "host/report/padded.h"

namespace host {

std::string FormatProgressLine(const Standings& standings, size_t scored, const GameTask& task,
                               const GameRecord& record) {
  const std::vector<PlayerSpec>& players = standings.players;
  const size_t total = standings.tasks.size();
  // The count is padded to the total's digits so the line does not shift as it grows: game 7 of
  // 200 shows as "[  7/200]".
  const size_t width = std::to_string(total).size();
  std::string line = "[";
  line += Padded(std::to_string(scored), width, true) + "/" + std::to_string(total) + "] ";
  if (players.size() == 2) {
    const Score& a = standings.pairs[0][1];
    line += players[0].label + " +" + std::to_string(a.wins) + " =" + std::to_string(a.draws) +
            " -" + std::to_string(a.losses) + " " + players[1].label;
  }
  line += (players.size() == 2 ? "; last " : "last ") + task.black.label + "-" + task.white.label +
          " " + std::to_string(record.BlackScore()) + "-" + std::to_string(record.WhiteScore());
  if (record.forfeit) line += " (forfeit)";
  return line;
}

void Progress::GameEnded(const Standings& standings, size_t scored, size_t index,
                         const GameRecord& record) {
  if (!record.unplayed.empty()) return;  // listed under "not played:" at the end
  Update(FormatProgressLine(standings, scored, standings.tasks[index], record), scored,
         standings.tasks.size());
}

void Progress::Update(const std::string& line, size_t done, size_t total) {
  // A total of 200 gives a log line every 10 games. Below 20 the division gives 0, and the minimum
  // of 1 keeps the modulo from dividing by zero.
  const size_t step = std::max<size_t>(1, total / 20);
  if (!terminal_ && done != total && done % step != 0) return;
  if (terminal_) {
    out_ << '\r' << line;
    // A carriage return erases nothing, so spaces cover what is left of a longer previous line.
    if (line.size() < shown_) out_ << std::string(shown_ - line.size(), ' ');
    shown_ = line.size();
  } else {
    out_ << line << '\n';
  }
  out_.flush();
}

void Progress::Finish() {
  if (terminal_ && shown_) out_ << '\n';
  // Back to zero so that a second call adds no further newline.
  shown_ = 0;
  out_.flush();
}

}  // namespace host
