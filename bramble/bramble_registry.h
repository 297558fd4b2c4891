#pragma once
// Bramble's settings in the current user's registry: key
// "Software\Larchwood\ZUG\Bramble" under HKEY_CURRENT_USER with the REG_DWORD
// values "Depth", "AllSettingDepth" and "AllSettingForWinDepth".

// Reads the three settings.  A value that is missing, not a 4-byte REG_DWORD,
// or that breaks the settings dialog's rule (Depth at least 1,
// AllSettingDepth at least 0, AllSettingForWinDepth at least AllSettingDepth)
// leaves its setting as it is.  Returns 0 when the key cannot be opened
// (nothing changes), else 1.
int LoadSettings();

// Writes the three settings, creating the key when needed.  Returns 0 when
// the key cannot be created or opened, or a value cannot be written; the
// settings in memory stay as they are either way.
int SaveSettings();
