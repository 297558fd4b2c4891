/*
 * Starts the shared settings at their defaults, which LoadSettings may replace.
 */
#include "bramble/bramble_settings.h"

int Depth = kDefaultDepth;
int AllSettingDepth = kDefaultAllSettingDepth;
int AllSettingForWinDepth = kDefaultAllSettingForWinDepth;
