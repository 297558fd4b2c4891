#pragma once
// Bramble's three user settings.  The search reads them only through these
// variables; the settings dialog edits them and the registry keeps them.

// Plies of the midgame search, counting the root move.
extern int Depth;
// Exact solving with this many empty squares or fewer.
extern int AllSettingDepth;
// Win/loss solving with this many empty squares or fewer.
extern int AllSettingForWinDepth;

constexpr int kDefaultDepth = 5;
constexpr int kDefaultAllSettingDepth = 13;
constexpr int kDefaultAllSettingForWinDepth = 13;
