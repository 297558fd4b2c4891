/*
 * Shows an engine's settings dialog as JSON and fills it in from a request. SettingsSteps turns
 * the request body into script lines, SettingsJson loads the plug-in and runs its setup with them,
 * and ReadShown and DescribeDialog turn what the dialog layer wrote back into JSON.
 * SaveSettingsJson ties these together and first checks that the named fields exist. No plug-in is
 * kept between calls: each run of SettingsJson outside Windows loads its own and drops it on
 * return. Failures are thrown as ApiError with the HTTP status to send.
 */
#include "host/web/settings_api.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "host/input/read_number.h"
#include "host/plugins/plugin.h"
#include "host/web/api_error.h"
#include "platform/linux/dialog_script.h"

namespace host::web {

namespace {

constexpr int kOk = 1;      // IDOK
constexpr int kCancel = 2;  // IDCANCEL
// A dialog has a handful of fields, each a number of a few digits.
constexpr size_t kMaxFields = 16;
constexpr size_t kMaxFieldBytes = 255;

#if !defined(_WIN32)
// One control of a dialog; `id` stays -1 when the written id is not a number.
struct ShownControl {
  std::string kind;
  int id = -1;
  std::string text;
};

struct ShownDialog {
  std::string caption;
  std::vector<ShownControl> controls;
};

// What one setup run put on the screen: its dialogs in order, and its message boxes whichever
// dialog they belong to.
struct Shown {
  std::vector<ShownDialog> dialogs;
  Json messages = Json::array();
};

// The lines the dialog layer wrote (platform/linux/dialog_script.h).
Shown ReadShown(const std::string& lines) {
  Shown shown;
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::vector<std::string> fields =
        platform::ScriptFields(std::string_view(lines).substr(start, end - start));
    start = end + 1;
    // A line counts only with the expected kind and number of fields; others are passed over. A
    // control belongs to the latest dialog, so one that comes before the first dialog is dropped.
    if (fields[0] == "dialog" && fields.size() == 2) {
      shown.dialogs.push_back({fields[1], {}});
    } else if (fields[0] == "control" && fields.size() == 4 && !shown.dialogs.empty()) {
      const std::optional<int> id = ReadNumber<int>(fields[2]);
      shown.dialogs.back().controls.push_back({fields[1], id.value_or(-1), fields[3]});
    } else if (fields[0] == "message" && fields.size() == 3) {
      shown.messages.push_back({{"caption", fields[1]}, {"text", fields[2]}});
    }
  }
  return shown;
}

// Each field with the label before it, each button, as the dialog shows them.
void DescribeDialog(const ShownDialog& dialog, Json* answer) {
  Json fields = Json::array();
  Json buttons = Json::array();
  for (size_t i = 0; i < dialog.controls.size(); ++i) {
    const ShownControl& control = dialog.controls[i];
    if (control.kind == "field") {
      // Only the control directly before a field can label it. A label "Depth" followed by field
      // 1002 with "7" gives id 1002, label "Depth" and text "7"; with a button between them the
      // label is empty.
      const bool labelled = i > 0 && dialog.controls[i - 1].kind == "label";
      fields.push_back({{"id", control.id},
                        {"label", labelled ? dialog.controls[i - 1].text : ""},
                        {"text", control.text}});
    } else if (control.kind == "button" || control.kind == "default-button") {
      buttons.push_back(
          {{"id", control.id}, {"text", control.text}, {"default", control.kind != "button"}});
    }
  }
  (*answer)["caption"] = dialog.caption;
  (*answer)["fields"] = fields;
  (*answer)["buttons"] = buttons;
}
#endif

// Refuses control characters, line breaks and tabs among them. The bytes are read as unsigned so
// that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20.
bool OneLine(const std::string& text) {
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

// The body {"fields": {"1002": "7"}} becomes a "field" line for 1002 with "7" and then a "press"
// line for button 1. Everything is checked before a plug-in is loaded, so a malformed body costs
// no engine start.
std::string SettingsSteps(const Json& body) {
  std::string steps;
  const auto fields = body.find("fields");
  if (fields != body.end()) {
    if (!fields->is_object() || fields->size() > kMaxFields) {
      throw ApiError(400, "\"fields\" must be an object of at most " + std::to_string(kMaxFields) +
                              " texts by field id, such as {\"1002\": \"7\"}");
    }
    for (const auto& [key, value] : fields->items()) {
      // Field ids are JSON keys and therefore text. They must read as a number from 0 to 65535.
      const std::optional<int> id = ReadNumber<int>(key);
      if (!id || *id < 0 || *id > 0xffff) {
        throw ApiError(400, "\"fields\": \"" + key + "\" is not a field id");
      }
      if (!value.is_string() || value.get<std::string>().size() > kMaxFieldBytes ||
          !OneLine(value.get<std::string>())) {
        throw ApiError(400, "\"fields\": the text of field " + key +
                                " must be one line of at most " + std::to_string(kMaxFieldBytes) +
                                " bytes");
      }
      steps += platform::ScriptLine({"field", std::to_string(*id), value.get<std::string>()});
    }
  }
  // Without a "button" the dialog is confirmed with OK.
  int press = kOk;
  if (const auto button = body.find("button"); button != body.end()) {
    if (*button == "cancel") {
      press = kCancel;
    } else if (*button != "ok") {
      throw ApiError(400, "\"button\" is \"ok\" or \"cancel\"");
    }
  }
  // The press comes last because it closes the dialog, and the fields must be filled in by then.
  return steps + platform::ScriptLine({"press", std::to_string(press)});
}

Json SettingsJson(const RosterEngine& engine, const std::string& steps,
                  std::optional<double> time_limit) {
  const std::string& id = engine.player.label;
  if (!engine.settings) throw ApiError(404, id + " has no settings");
#if defined(_WIN32)
  (void)steps;
  (void)time_limit;
  throw ApiError(501, "on Windows " + id +
                          "'s settings are a window of its own: change them with reversi setup");
#else
  Plugin::Options options;
  options.time_limit = time_limit;
  options.dialogs = WorkerDialogs::kRequest;
  std::string error;
  const std::unique_ptr<Plugin> plugin = Plugin::Load(engine.player.plugin, options, &error);
  if (!plugin) throw ApiError(502, id + " could not be started: " + error);
  // Without a time limit of its own the setup gets the time allowed for loading.
  const std::optional<ScriptedSetupReply> reply =
      plugin->SetupByScript(steps, time_limit.value_or(Plugin::kLoadSeconds), &error);
  if (!reply) throw ApiError(502, id + " " + error);
  const Shown shown = ReadShown(reply->shown);
  // A setup can run without opening a dialog, and then there is nothing to describe. The error
  // carries the returned value to help tell why.
  if (!reply->worked || shown.dialogs.empty()) {
    throw ApiError(502, id + " showed no settings dialog (zug_setup returned " +
                            std::to_string(reply->value) + ")");
  }
  Json answer = {{"engine", id}};
  // If the setup opened several dialogs, the last is described; the messages come from all of
  // them.
  DescribeDialog(shown.dialogs.back(), &answer);
  answer["messages"] = shown.messages;
  answer["result"] = reply->value;
  // A message box counts as a sign that the values were not taken: a return value of 1 with one
  // message gives "saved": false, the same value without messages gives true.
  answer["saved"] = reply->value != 0 && shown.messages.empty();
  return answer;
#endif
}

// With fields in the body, the setup runs twice: once without steps to learn which fields the
// dialog has, then with the real steps. An unknown id is thus reported before a value is entered.
Json SaveSettingsJson(const RosterEngine& engine, const Json& body,
                      std::optional<double> time_limit) {
  const std::string steps = SettingsSteps(body);
  const auto fields = body.find("fields");
  // With no fields to check, one run is enough, as when only a button is pressed.
  if (fields == body.end() || fields->empty()) return SettingsJson(engine, steps, time_limit);
  const Json dialog = SettingsJson(engine, "", time_limit);
  std::string ids;
  for (const Json& field : dialog["fields"]) {
    ids += (ids.empty() ? "" : ", ") + std::to_string(field["id"].get<int>());
  }
  std::optional<int> unknown;  // the smallest, so that both back ends name the same
  for (const auto& [key, value] : fields->items()) {
    // The number is known to be there, as SettingsSteps has already thrown for a key that does not
    // read as one.
    const int id = *ReadNumber<int>(key);
    const bool known = std::any_of(dialog["fields"].begin(), dialog["fields"].end(),
                                   [&](const Json& field) { return field["id"] == id; });
    // Keys come in text order, "10" before "9", so the smallest id is found by comparing numbers.
    // If both are unknown, 9 is named.
    if (!known && (!unknown || id < *unknown)) unknown = id;
  }
  if (unknown) {
    throw ApiError(400, "\"fields\": the dialog has no field " + std::to_string(*unknown) +
                            " (its fields: " + ids + ")");
  }
  return SettingsJson(engine, steps, time_limit);
}

}  // namespace host::web
