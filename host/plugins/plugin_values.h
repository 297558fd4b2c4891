#pragma once
// What an engine's answer says about the value of the position it was asked
// about: the plug-ins' own conventions, read into discs for the side to move.
#include <optional>

#include "host/player/player.h"
#include "host/plugins/plugin.h"

namespace host {

// How the answers of `info`'s plug-in carry its value.  The plug-ins are
// known by their interface and display name, so a renamed file keeps them:
//   Kite (Rvs, "ムーノ"): the score; the exact final margin with 10 or
//     fewer empty squares, its evaluation divided by 100 before that.
//   Ember (zug, "灯火"): the remark "STATE(n)", see EmberStateValue;
//     solved to the end with 10 or fewer empty squares.
// Any other plug-in reports no value: Otter's score is always 0, Bramble
// and the zug interface have none.
ValueReport PluginValueReport(const PluginInfo& info);

// The value in `answer` of the position it answered, from the side to move
// there, in discs; nullopt when `report` carries none or the answer lacks it.
std::optional<double> ReadValue(const ValueReport& report, const MoveAnswer& answer);

// Ember's remark "STATE(n)" in discs.  A finished game is scored 9935 + own
// discs (a win), -9936 (a draw) or own discs - 9999 (a loss), read as the
// disc margin 2 * own - 64, exact when the game ends with the board full;
// with empty squares left Ember does not tell the other side's discs, and
// a win still counts 1 at least, a loss -1 at most.  Any other n is its
// evaluation, divided by 100 as Kite's.  nullopt for any other remark
// ("OUT OF MEMORY").
std::optional<double> EmberStateValue(const std::string& remark);

}  // namespace host
