#pragma once
// Ids of Bramble's dialog templates and their controls, shared by the
// resource script and the dialog procedures.  Plain #defines only: the
// resource compiler reads this file too.

#define IDD_BRAMBLE_SETTINGS 103
#define IDD_BRAMBLE_ABOUT 104

#define IDC_BRAMBLE_DEPTH 1002
#define IDC_BRAMBLE_ALL_SETTING_DEPTH 1003
#define IDC_BRAMBLE_ALL_SETTING_FOR_WIN_DEPTH 1011
