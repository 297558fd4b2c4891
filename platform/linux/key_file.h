#pragma once
// The text of one key of the Linux registry (registry.cpp keeps a file of it
// per key), a small .reg-like file:
//
//   ; HKEY_CURRENT_USER\Software\Larchwood\ZUG\Bramble
//   "Depth"=dword:00000005
//   "Other"=hex(1):41,42,00
//
// Lines starting with ";" and blank lines are comments; every line ends with
// "\n".  Value names are compared without regard to ASCII case.
#include <string>
#include <vector>

#include "platform/windows_api.h"

struct RegistryValue {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// Parses a whole key file.  0 when any part of it is malformed: a line cut
// short, a NUL byte, a value named twice, anything but the forms above.
int ParseKeyFile(const std::string& text, std::vector<RegistryValue>* values);

// The file for the values of the key at `path` (its parts from the root).
// Every value whose name StorableValueName accepts reads back the same.
std::string FormatKeyFile(const std::vector<std::string>& path,
                          const std::vector<RegistryValue>& values);

// Whether a value of this name can be written to a key file: its name is one
// line and holds no control characters.
bool StorableValueName(const char* name);

const RegistryValue* FindValue(const std::vector<RegistryValue>& values, const std::string& name);
