#pragma once
#include "bramble/bramble_settings.h"

namespace bramble_test {

// Sets Bramble's three settings for one test and puts the old ones back.
class SettingsGuard {
 public:
  SettingsGuard(int depth, int all_setting_depth, int all_setting_for_win_depth)
      : depth_(Depth), exact_(AllSettingDepth), win_(AllSettingForWinDepth) {
    Depth = depth;
    AllSettingDepth = all_setting_depth;
    AllSettingForWinDepth = all_setting_for_win_depth;
  }
  ~SettingsGuard() {
    Depth = depth_;
    AllSettingDepth = exact_;
    AllSettingForWinDepth = win_;
  }
  SettingsGuard(const SettingsGuard&) = delete;
  SettingsGuard& operator=(const SettingsGuard&) = delete;

 private:
  int depth_, exact_, win_;
};

}  // namespace bramble_test
