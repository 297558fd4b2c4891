#pragma once
// The version a plug-in file carries, read from its bytes without loading it
// (the plug-in interfaces have no export for it, and a Windows DLL cannot be
// loaded here at all):
//   ELF (Linux plug-ins)   the text of the section "reversi_version"
//   PE  (Windows DLLs)     the version resource: "FileDescription, version ProductVersion"
#include <optional>
#include <string>

namespace host {

enum class BinaryFormat { kUnknown, kElf, kPe };

// The format of the plug-ins this host loads.
#if defined(_WIN32)
inline constexpr BinaryFormat kNativeBinaryFormat = BinaryFormat::kPe;
#else
inline constexpr BinaryFormat kNativeBinaryFormat = BinaryFormat::kElf;
#endif

struct EmbeddedVersion {
  BinaryFormat format = BinaryFormat::kUnknown;
  std::optional<std::string> text;  // "Kite, Rvs plug-in, version 1.0.0 (v1.0.0-2-gabcdef0)"
  // A program (an executable), not a library a host can load.
  bool program = false;
};

// "a Windows program, not a plug-in ...": what a host says of a program given as a plug-in.
std::string ProgramNotPlugin(BinaryFormat format);

// nullopt when the file cannot be read.
std::optional<EmbeddedVersion> ReadEmbeddedVersion(const std::string& path);

// The release a stamp's text names: "1.1.0" of "Kite, Rvs plug-in, version
// 1.1.0 (v1.1.0-2-gabcdef0)"; empty when it names none.
std::string ReleaseOf(const std::string& stamp_text);

}  // namespace host
