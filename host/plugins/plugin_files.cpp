/*
 * Lists the plug-in files of a series of folders and resolves a typed name to one of them.
 * PluginFolders sets the search order, beginning with a process-wide list that
 * SetExtraPluginFolders replaces, so that call must come before the searches it is to affect.
 * Folder order settles which of several files of the same name is taken. ResolvePluginIn goes from
 * the strictest match to the loosest, and lists the folders again for its error message when none
 * is found.
 */
#include "host/plugins/plugin_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "host/input/text.h"
#include "host/process/program_location.h"
#include "host/system/arguments.h"
#include "host/system/path_text.h"
#include "host/system/paths.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// A static inside the function is built on first use, so it is ready whenever it is called. The
// reference lets the setter replace the list.
std::vector<std::string>& ExtraFolders() {
  static std::vector<std::string> folders;
  return folders;
}

std::vector<std::string> SplitPath(const std::optional<std::string>& list) {
  std::vector<std::string> parts;
  if (!list) return parts;
  std::string part;
  for (const char* c = list->c_str();; ++c) {
    // The end of the text counts as a separator, so the last part is stored before the loop ends.
    // With ':' as the separator, "/a::/b" gives "/a" and "/b".
    if (*c == kFolderListSeparator || *c == '\0') {
      if (!part.empty()) parts.push_back(part);  // an empty entry is no folder
      part.clear();
      if (*c == '\0') break;
    } else {
      part += *c;
    }
  }
  return parts;
}

// The case counts here: a file called Kite.RVS is not listed as a plug-in.
bool IsPluginExtension(const std::string& extension) {
  return extension == ".rvs" || extension == ".zug";
}

// "kite" names Kite.rvs, and "kite.RVS" does too.
bool NamesFileIgnoringCase(const std::string& name, const std::string& path) {
  const fs::path file = PathFromUtf8(path);
  const std::string wanted = Lower(name);
  return wanted == Lower(Utf8OfPath(file.filename())) || wanted == Lower(Utf8OfPath(file.stem()));
}

std::string FileNames(const std::vector<std::string>& paths) {
  std::string names;
  for (const std::string& path : paths) {
    if (!names.empty()) names += ", ";
    names += Utf8OfPath(PathFromUtf8(path).filename());
  }
  return names;
}

// The file as its folder spells it: a system that ignores case finds
// "kite.rvs" as Kite.rvs, and the messages name the file as it is.
fs::path AsSpelledInFolder(const fs::path& file) {
  std::error_code error;
  const std::string wanted = Lower(Utf8OfPath(file.filename()));
  // If the folder cannot be opened the loop has no entries, and the path is returned as it was
  // built.
  for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), error)) {
    const fs::path name = entry.path().filename();
    if (name == file.filename()) return file;
    if (Lower(Utf8OfPath(name)) == wanted) return file.parent_path() / name;
  }
  return file;
}

}  // namespace

std::vector<std::string> PluginFolders() {
  std::vector<std::string> folders = ExtraFolders();
  for (const std::string& folder : SplitPath(EnvironmentValue("REVERSI_PLUGIN_PATH"))) {
    folders.push_back(folder);
  }
  for (const std::string& folder : BundledPluginFolders()) folders.push_back(folder);
  return folders;
}

void SetExtraPluginFolders(const std::vector<std::string>& folders) { ExtraFolders() = folders; }

std::vector<std::string> FindPlugins(const std::string& dir) {
  std::vector<std::string> plugins;
  std::error_code error;
  // With the error code a folder that does not exist gives an empty list instead of an exception,
  // so search lists may name folders that are not there.
  for (const fs::directory_entry& entry : fs::directory_iterator(PathFromUtf8(dir), error)) {
    if (IsPluginExtension(Utf8OfPath(entry.path().extension())) && entry.is_regular_file(error)) {
      plugins.push_back(Utf8OfPath(entry.path()));
    }
  }
  // A directory is read in no particular order; sorting keeps listings and messages the same from
  // run to run.
  std::sort(plugins.begin(), plugins.end());
  return plugins;
}

std::vector<std::string> FindPluginsIn(const std::vector<std::string>& folders) {
  std::vector<std::string> plugins;
  std::set<std::string> names;
  for (const std::string& folder : folders) {
    for (const std::string& path : FindPlugins(folder)) {
      // insert() reports true for a new name only: of /a/Kite.rvs and /b/Kite.rvs, with /a first,
      // just the first is kept.
      if (names.insert(Utf8OfPath(PathFromUtf8(path).filename())).second) plugins.push_back(path);
    }
  }
  return plugins;
}

std::vector<std::string> AllPlugins() { return FindPluginsIn(PluginFolders()); }

std::string DescribeFolders(const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& folder : folders) {
    if (!text.empty()) text += ", ";
    text += folder;
  }
  return text.empty() ? "no folders" : text;
}

std::optional<std::string> ResolvePluginIn(const std::string& name,
                                           const std::vector<std::string>& folders,
                                           std::string* error) {
  std::error_code ignored;
  // An existing file wins over the plug-in folders, and its name is returned as typed, so it may
  // be a relative path.
  if (fs::is_regular_file(PathFromUtf8(name), ignored)) return name;
  // A bare name that is also a folder here ("kite" in the source tree) is
  // still looked up among the plug-ins.
  if (name.empty() || name.find_first_of(kPathSeparators) != std::string::npos) {
    // An empty name is shown as a pair of quotes, so that the message does not begin with a bare
    // colon.
    if (error) {
      *error = (name.empty() ? std::string("\"\"") : name) +
               (fs::exists(PathFromUtf8(name), ignored) ? ": not a file" : ": no such file");
    }
    return std::nullopt;
  }
  // This pass covers all folders before case is ignored: where case matters, "otter" finds
  // otter.rvs in the second folder rather than Otter.rvs in the first. Within a folder the name as
  // typed comes first, then .rvs, then .zug.
  for (const std::string& folder : folders) {
    for (const char* suffix : {"", ".rvs", ".zug"}) {
      const fs::path candidate = PathFromUtf8(folder) / PathFromUtf8(name + suffix);
      if (fs::is_regular_file(candidate, ignored)) return Utf8OfPath(AsSpelledInFolder(candidate));
    }
  }
  for (const std::string& folder : folders) {
    std::vector<std::string> matches;
    for (const std::string& path : FindPlugins(folder)) {
      if (NamesFileIgnoringCase(name, path)) matches.push_back(path);
    }
    // The first folder with a match decides. "KITE" is refused if that folder has both Kite.rvs
    // and Kite.zug, even if a later one has a single match.
    if (matches.size() == 1) return matches[0];
    if (matches.size() > 1) {
      if (error) *error = name + ": more than one plug-in has that name: " + FileNames(matches);
      return std::nullopt;
    }
  }
  // The folders are read again for the message, so this is done only for a caller that wants one.
  if (error) {
    const std::vector<std::string> present = FindPluginsIn(folders);
    std::vector<std::string> stems;
    // Kept in step with `present`, since the loop below uses one index for both.
    for (const std::string& path : present) stems.push_back(Utf8OfPath(PathFromUtf8(path).stem()));
    // Only stems are compared, so a wrong or missing extension does not make a name look less
    // alike.
    const std::string stem = Utf8OfPath(PathFromUtf8(name).stem());
    std::string nearest = Nearest(stem, stems);
    // "Kite.zug" for Kite.rvs: the name is right, the interface's extension is not.
    for (size_t i = 0; nearest.empty() && i < present.size(); ++i) {
      if (Lower(stems[i]) == Lower(stem)) nearest = Utf8OfPath(PathFromUtf8(present[i]).filename());
    }
    *error =
        name + ": no such plug-in (" + (nearest.empty() ? "" : "did you mean " + nearest + "? ") +
        "looked in " + DescribeFolders(folders) + "; " +
        (present.empty() ? "no plug-ins there" : "plug-ins there: " + FileNames(present)) + ")";
  }
  return std::nullopt;
}

std::optional<std::string> ResolvePlugin(const std::string& name, std::string* error) {
  return ResolvePluginIn(name, PluginFolders(), error);
}

}  // namespace host
