#pragma once
// Dialogs worked by a script instead of a person: how the host's plug-in
// worker hands a plug-in's dialog the steps of a request (the web page's
// settings) and learns what the dialog showed.  The worker opens a socket
// pair, writes the steps into it and names the plug-in's end in the
// environment variable REVERSI_DIALOG_SCRIPT (a file descriptor number);
// while it is set, the platform layer's dialogs and message boxes never touch
// the terminal (dialog_script.cpp; its calls are in running_dialog.h).
//
// Lines of fields separated by tabs, each text escaped (EscapeScriptText),
// UTF-8.  The worker writes the steps, each the fields it types and then the
// button it presses:
//   field  ID  TEXT
//   press  ID
// The dialog layer writes what it shows, each dialog before every step and
// once more at its end, and every message box:
//   dialog   CAPTION
//   control  KIND  ID  TEXT     (KIND: one of kScriptControlKinds)
//   message  CAPTION  TEXT
// When the steps run out the dialog is cancelled, as without a terminal.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr const char* kDialogScriptVariable = "REVERSI_DIALOG_SCRIPT";

// The names of DialogControlKind's values, in its order (the browser's too).
inline constexpr const char* kScriptControlKinds[] = {"button", "default-button", "group", "label",
                                                      "field"};

// A tab, a line end and a backslash as \t, \n, \r and \\.
inline std::string EscapeScriptText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

inline std::string UnescapeScriptText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

// One line of `fields`, escaped, with its line end.
inline std::string ScriptLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += '\t';
    line += EscapeScriptText(fields[i]);
  }
  return line + '\n';
}

// The fields of one line (without its end), unescaped.
inline std::vector<std::string> ScriptFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(UnescapeScriptText(line.substr(start, tab - start)));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace platform
