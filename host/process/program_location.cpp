/*
 * Builds paths from the running program's folder and its parent: worker candidates are returned
 * untested, while plug-in folders are checked on disk first.
 */
#include "host/process/program_location.h"

#include <filesystem>

#include "host/install_dirs.h"
#include "host/system/path_text.h"

namespace host {

namespace fs = std::filesystem;

std::vector<std::string> WorkerProgramCandidates(const std::string& stem) {
  const fs::path bin = PathFromUtf8(ProgramFolder());
  // With an empty folder the first candidate would become a bare file name, resolved against the
  // current directory.
  if (bin.empty()) return {};
  const std::string worker = ProgramFileName(stem);
  return {Utf8OfPath(bin / worker), Utf8OfPath(bin.parent_path() / kInstallWorkerDir / worker)};
}

std::vector<std::string> BundledPluginFolders() {
  const fs::path bin = PathFromUtf8(ProgramFolder());
  if (bin.empty()) return {"plugins"};
  const std::vector<std::string> candidates = {Utf8OfPath(bin.parent_path() / "plugins"),
                                               Utf8OfPath(bin.parent_path() / kInstallPluginDir)};
  // Only the tree's own layout, so that messages name no folder that is not there.
  std::vector<std::string> present;
  // Passing an error_code makes a folder that cannot be examined count as absent instead of
  // throwing.
  std::error_code ignored;
  for (const std::string& folder : candidates) {
    if (fs::is_directory(PathFromUtf8(folder), ignored)) present.push_back(folder);
  }
  return present.empty() ? std::vector<std::string>{candidates[0]} : present;
}

}  // namespace host
