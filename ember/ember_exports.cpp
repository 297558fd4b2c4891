// The zug exports of Ember and its library entry point.
#include "ember/ember_think.h"
#include "platform/windows_api.h"
#include "zug/zug_interface.h"

// The module instance handle, kept as every zug plug-in keeps it; Ember loads
// nothing from its module.
HINSTANCE EmberModule = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) EmberModule = instance;
  return TRUE;
}

PLUGIN_EXPORT int32_t PLUGIN_CALL zug_version() { return kZugInterfaceVersion; }

PLUGIN_EXPORT const char* PLUGIN_CALL zug_name() { return kEmberName; }

PLUGIN_EXPORT int32_t PLUGIN_CALL zug_about(HWND window) {
  return MessageBoxA(window, kEmberAboutText, kEmberAboutCaption, MB_OK | MB_ICONINFORMATION);
}

PLUGIN_EXPORT const char* PLUGIN_CALL zug_think(int32_t, const uint8_t* board,
                                                int32_t opponent_colour, int32_t own_colour,
                                                int32_t* move_x, int32_t* move_y) {
  return EmberThink(board, opponent_colour, own_colour, move_x, move_y);
}
