#pragma once
// Where the running program's companions are: the worker program and the
// plug-ins, found relative to the program itself so that a build tree and an
// installed tree (moved anywhere) both work.
//
//   build tree        <build>/bin/reversi, <build>/bin/reversi-worker, <build>/plugins/
//   installed tree    <prefix>/bin/reversi, <prefix>/libexec/reversi/reversi-worker,
//                     <prefix>/lib/reversi/plugins/
#include <string>
#include <vector>

namespace host {

// The folder of the running program; empty if unknown.
std::string ProgramFolder();

// The file name of the program `stem` here: "reversi-worker" on POSIX,
// "reversi-worker.exe" on Windows.
std::string ProgramFileName(const std::string& stem);

// True for a file this user may run.
bool IsRunnableFile(const std::string& path);

// Where the worker program `stem` (reversi-worker) may be, most likely first.
std::vector<std::string> WorkerProgramCandidates(const std::string& stem);

// The plug-in folders of the build tree and of the installed tree that exist
// (the build tree's when neither does).
std::vector<std::string> BundledPluginFolders();

}  // namespace host
