#pragma once
// How this system writes lists of folders and paths.

namespace host {

// Between the folders of a list in a variable (REVERSI_PLUGIN_PATH), as in
// PATH: ':' on POSIX, ';' on Windows, where ':' follows a drive letter.
// The help's example of such a list, a literal to be joined with others.
#if defined(_WIN32)
#define REVERSI_FOLDER_LIST_EXAMPLE "DIR;DIR..."
#else
#define REVERSI_FOLDER_LIST_EXAMPLE "DIR:DIR..."
#endif

// The help's examples, as this system's shell reads them: cmd.exe groups
// words with double quotes only, and paths have drive letters there.
#if defined(_WIN32)
#define REVERSI_QUOTE "\""
#define REVERSI_FOLDER_EXAMPLE "C:\\Engines"
#define REVERSI_ENGINES_FILE_EXAMPLE "%APPDATA%\\reversi\\engines.json"
#else
#define REVERSI_QUOTE "'"
#define REVERSI_FOLDER_EXAMPLE "/opt/engine"
#define REVERSI_ENGINES_FILE_EXAMPLE "~/.config/reversi/engines.json"
#endif

#if defined(_WIN32)
inline constexpr char kFolderListSeparator = ';';
inline constexpr const char* kPathSeparators = "/\\";
#else
inline constexpr char kFolderListSeparator = ':';
inline constexpr const char* kPathSeparators = "/";
#endif

}  // namespace host
