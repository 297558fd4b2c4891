#include "host/process/program_location.h"

#include <filesystem>

#include "host/install_dirs.h"

namespace host {

namespace fs = std::filesystem;

std::vector<std::string> WorkerProgramCandidates(const std::string& stem) {
  const fs::path bin = ProgramFolder();
  if (bin.empty()) return {};
  const std::string worker = ProgramFileName(stem);
  return {(bin / worker).string(), (bin.parent_path() / kInstallWorkerDir / worker).string()};
}

std::vector<std::string> BundledPluginFolders() {
  const fs::path bin = ProgramFolder();
  if (bin.empty()) return {"plugins"};
  const std::vector<std::string> candidates = {(bin.parent_path() / "plugins").string(),
                                               (bin.parent_path() / kInstallPluginDir).string()};
  // Only the tree's own layout, so that messages name no folder that is not there.
  std::vector<std::string> present;
  std::error_code ignored;
  for (const std::string& folder : candidates) {
    if (fs::is_directory(folder, ignored)) present.push_back(folder);
  }
  return present.empty() ? std::vector<std::string>{candidates[0]} : present;
}

}  // namespace host
