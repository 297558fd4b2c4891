#include "host/plugins/plugin_values.h"

#include <algorithm>
#include <charconv>
#include <string>

// The engines' own thresholds and scores, so that the readings follow them.
#include "ember/ember_search.h"
#include "ember/ember_think.h"
#include "kite/kite_search_rules.h"

namespace host {

namespace {

// The engines' evaluation points per disc, as Kite's score is written.
constexpr double kPointsPerDisc = 100.0;

}  // namespace

ValueReport PluginValueReport(const PluginInfo& info) {
  if (info.interface == Interface::kRvs && info.name == "ムーノ") {
    return {ValueReport::Carrier::kScore, kEndgameEmpties};
  }
  if (info.interface == Interface::kZug && info.name == "灯火") {
    // With the colour codes 1 and 2 the host sends, Ember searches to the
    // end from this many discs on.
    return {ValueReport::Carrier::kStateRemark, 64 - kEmberEndgameDiscs};
  }
  return {};
}

std::optional<double> ReadValue(const ValueReport& report, const MoveAnswer& answer) {
  switch (report.carrier) {
    case ValueReport::Carrier::kScore:
      return answer.score;
    case ValueReport::Carrier::kStateRemark:
      return EmberStateValue(answer.remark);
    case ValueReport::Carrier::kNone:
      break;
  }
  return std::nullopt;
}

std::optional<double> EmberStateValue(const std::string& remark) {
  const std::string prefix = "STATE(";
  if (!remark.starts_with(prefix) || !remark.ends_with(")")) return std::nullopt;
  const char* begin = remark.data() + prefix.size();
  const char* end = remark.data() + remark.size() - 1;
  int state = 0;
  const auto [stop, error] = std::from_chars(begin, end, state);
  if (error != std::errc() || stop != end || begin == end) return std::nullopt;
  if (state == kEmberDraw) return 0.0;
  // Only the own discs are told: the margin is theirs against the rest of
  // a full board, and at least 1 for a win, at most -1 for a loss.
  if (state > kEmberWinBase && state <= kEmberWinBase + 64) {
    return std::max(2.0 * (state - kEmberWinBase) - 64.0, 1.0);
  }
  if (state >= -kEmberLossBase && state < 32 - kEmberLossBase) {
    return std::min(2.0 * (state + kEmberLossBase) - 64.0, -1.0);
  }
  return state / kPointsPerDisc;
}

}  // namespace host
