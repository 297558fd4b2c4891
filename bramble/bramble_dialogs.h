#pragma once
// Bramble's settings and about dialogs (templates in bramble.rc).
#include <cstdint>

#include "platform/windows_api.h"

// Reads a field as the dialogs do: leading white space, an optional sign,
// then decimal digits up to the first other character.  No digits reads as 0;
// values beyond the 32-bit range are clamped to it.
int DialogTextToInteger(const char* text);

// The procedure of the settings dialog (103): shows the three settings and,
// on OK, stores each field as soon as it passes its rule, ending the dialog
// with 1 when all three do; Cancel ends it with 0.
INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The procedure of the about dialog (104): only OK ends it, with 1.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// zug_setup: reloads the settings, runs the settings dialog owned by `window`
// and saves the settings when it ends with OK.  Returns 0 when nothing was
// confirmed, 1 when saved, or the result of the message box that reports a
// failed save.
int32_t BrambleSetup(HWND window);

// zug_about: runs the about dialog owned by `window`; returns its result.
int32_t BrambleAbout(HWND window);
