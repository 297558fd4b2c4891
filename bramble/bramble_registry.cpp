#include "bramble/bramble_registry.h"

#include <cstdint>

#include "bramble/bramble_settings.h"
#include "platform/windows_api.h"

namespace {

const char kSettingsKey[] = "Software\\Larchwood\\ZUG\\Bramble";
const char kDepthName[] = "Depth";
const char kAllSettingDepthName[] = "AllSettingDepth";
const char kAllSettingForWinDepthName[] = "AllSettingForWinDepth";

// Reads a 4-byte REG_DWORD value; 0 when it is missing or of another form.
int ReadDword(HKEY key, const char* name, int* value) {
  DWORD type = REG_NONE;
  uint8_t data[4];
  DWORD size = sizeof data;
  if (RegQueryValueExA(key, name, nullptr, &type, data, &size) != ERROR_SUCCESS) return 0;
  if (type != REG_DWORD || size != sizeof data) return 0;
  *value = static_cast<int>(static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                            (static_cast<uint32_t>(data[2]) << 16) |
                            (static_cast<uint32_t>(data[3]) << 24));
  return 1;
}

int WriteDword(HKEY key, const char* name, int value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  const uint8_t data[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                           static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  return RegSetValueExA(key, name, 0, REG_DWORD, data, sizeof data) == ERROR_SUCCESS;
}

}  // namespace

int LoadSettings() {
  HKEY key;
  if (RegOpenKeyA(HKEY_CURRENT_USER, kSettingsKey, &key) != ERROR_SUCCESS) return 0;
  // A stored value is held to the dialog's rules, in the dialog's order: a
  // Depth of 0 would make every midgame search run to the end of the game.
  int value;
  if (ReadDword(key, kDepthName, &value) && value >= 1) Depth = value;
  if (ReadDword(key, kAllSettingDepthName, &value) && value >= 0) AllSettingDepth = value;
  if (ReadDword(key, kAllSettingForWinDepthName, &value) && value >= AllSettingDepth) {
    AllSettingForWinDepth = value;
  }
  RegCloseKey(key);
  return 1;
}

int SaveSettings() {
  HKEY key;
  if (RegCreateKeyA(HKEY_CURRENT_USER, kSettingsKey, &key) != ERROR_SUCCESS) return 0;
  // All three are written even when one fails, so as much as possible is kept.
  int written = WriteDword(key, kDepthName, Depth);
  written &= WriteDword(key, kAllSettingDepthName, AllSettingDepth);
  written &= WriteDword(key, kAllSettingForWinDepthName, AllSettingForWinDepth);
  RegCloseKey(key);
  return written;
}
