#pragma once
// A plug-in's settings on the page (Bramble's): its own settings dialog runs
// in a worker of its own, with the request's fields typed into it and its OK
// or Cancel pressed in the person's place, so that its rules, its messages
// and what it saves to the settings store are the plug-in's, as with
// `reversi setup` at the terminal.  The static site's engine service answers
// the same JSON from the WebAssembly build (browser_service.js).
//
// GET /api/settings/ID opens the dialog and cancels it (the values stored);
// POST /api/settings/ID {"fields": {"1002": "7", ...}, "button": "ok"} types
// the fields (by control id) and presses the button ("ok", the default, or
// "cancel").  Both answer
//   {"engine": "Bramble", "caption": "設定 - Bramble",
//    "fields": [{"id": 1002, "label": "探索する深さ", "text": "5"}, ...],
//    "buttons": [{"id": 1, "text": "OK", "default": true}, ...],
//    "messages": [{"caption": "設定ｴﾗｰ", "text": "..."}],
//    "result": 0, "saved": false}
// with the fields as the dialog last showed them (a refused text stays in
// its field, as in the dialog), the message boxes shown, zug_setup's result,
// and whether the settings were saved (an OK taken, no message).
#include <optional>
#include <string>

#include "host/web/engine_roster.h"
#include "host/web/position_json.h"

namespace host::web {

// The dialog's steps of a POST body; ApiError 400 for a body that is not one.
std::string SettingsSteps(const Json& body);

// Runs `engine`'s settings dialog through `steps` ("" for none: the dialog
// is cancelled).  ApiError 404 when the engine has no settings, 501 where
// the dialogs are the system's (Windows), 502 when the plug-in fails.
Json SettingsJson(const RosterEngine& engine, const std::string& steps,
                  std::optional<double> time_limit);

// A POST: its steps run through the dialog, after a look at the dialog
// (opened and cancelled) when the body names fields: a field it does not
// have is refused (400) before anything is typed or pressed, so that a
// mistaken id is not taken for a value saved.
Json SaveSettingsJson(const RosterEngine& engine, const Json& body,
                      std::optional<double> time_limit);

}  // namespace host::web
