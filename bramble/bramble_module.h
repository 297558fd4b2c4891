#pragma once
#include "platform/windows_api.h"

// The module handle that the library entry point keeps; the dialogs are
// loaded from this module's resources.
extern HINSTANCE BrambleModule;
