/*
 * Converts a registry key's values to and from the text of its file. Parsing walks the text line
 * by line, skips comments and blanks, and splits each remaining line into a quoted name and typed
 * bytes; formatting writes those forms back, so the two directions must change together. The
 * lookup by name also serves the parser, which uses it to refuse duplicates.
 */
#include "platform/linux/key_file.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses the quoted value name at `*p`; 0 when it is malformed.
int ParseName(const char** p, std::string* name) {
  const char* s = *p;
  if (*s++ != '"') return 0;
  for (;; ++s) {
    if (*s == '\0') return 0;
    if (*s == '"') break;
    if (*s == '\\') {
      ++s;
      if (*s != '\\' && *s != '"') return 0;
    }
    *name += *s;
  }
  *p = s + 1;
  return 1;
}

// Parses one value line (without its line end); 0 when it is malformed.
int ParseValueLine(const std::string& line, RegistryValue* value) {
  const char* p = line.c_str();
  if (!ParseName(&p, &value->name) || *p++ != '=') return 0;
  if (std::strncmp(p, "dword:", 6) == 0) {
    p += 6;
    if (std::strlen(p) != 8) return 0;
    uint32_t number = 0;
    for (int i = 0; i < 8; ++i) {
      const int digit = HexDigit(p[i]);
      if (digit < 0) return 0;
      number = number * 16 + static_cast<uint32_t>(digit);
    }
    value->type = REG_DWORD;
    // Stored low byte first whatever the host's byte order: dword:00000005 becomes 05 00 00 00.
    for (int i = 0; i < 4; ++i) value->data.push_back(static_cast<BYTE>(number >> (8 * i)));
    return 1;
  }
  if (std::strncmp(p, "hex(", 4) != 0) return 0;
  p += 4;
  char* end = nullptr;
  errno = 0;
  const unsigned long type = std::strtoul(p, &end, 16);
  if (end == p || *end != ')' || end[1] != ':' || errno != 0 || type > 0xffffffffUL) return 0;
  value->type = static_cast<DWORD>(type);
  p = end + 2;
  while (*p != '\0') {
    const int high = HexDigit(p[0]);
    // The second digit is read only after a valid first one, so the walk can't step past the
    // terminating NUL.
    const int low = high < 0 ? -1 : HexDigit(p[1]);
    if (low < 0) return 0;
    value->data.push_back(static_cast<BYTE>(high * 16 + low));
    p += 2;
    // A comma is skipped only when something follows it, so "41," is malformed, while no bytes at
    // all after the colon gives an empty value.
    if (*p == ',' && p[1] != '\0')
      ++p;
    else if (*p != '\0')
      return 0;
  }
  return 1;
}

}  // namespace

bool StorableValueName(const char* name) {
  for (const char* p = name; *p != '\0'; ++p) {
    // Unsigned, so that bytes from 0x80 up, as in Shift-JIS names, don't compare as negative and
    // count as control characters.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

const RegistryValue* FindValue(const std::vector<RegistryValue>& values, const std::string& name) {
  for (const RegistryValue& value : values) {
    // The result points into `values` and is valid only until that vector changes.
    if (strcasecmp(value.name.c_str(), name.c_str()) == 0) return &value;
  }
  return nullptr;
}

// Parses a whole key file; 0 when any part of it is malformed.
int ParseKeyFile(const std::string& text, std::vector<RegistryValue>* values) {
  // The lines are read as C strings: a NUL byte would hide the rest of its line.
  if (text.find('\0') != std::string::npos) return 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) return 0;  // cut short
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    RegistryValue value;
    // On failure the values of earlier lines stay in `values`; the caller must discard them.
    if (!ParseValueLine(line, &value) || FindValue(*values, value.name)) return 0;
    values->push_back(value);
  }
  return 1;
}

std::string FormatKeyFile(const std::vector<std::string>& path,
                          const std::vector<RegistryValue>& values) {
  std::string text = ";";
  for (size_t i = 0; i < path.size(); ++i) text += (i ? "\\" : " ") + path[i];
  text += "\n";
  char buffer[32];
  for (const RegistryValue& value : values) {
    text += '"';
    for (const char c : value.name) {
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    text += "\"=";
    // A REG_DWORD of any other length takes the hex form as hex(4), which keeps its exact bytes.
    if (value.type == REG_DWORD && value.data.size() == 4) {
      // The top byte is widened before the shift, since 0x80 << 24 doesn't fit a signed int.
      const uint32_t number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                              (static_cast<uint32_t>(value.data[3]) << 24);
      std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
      text += buffer;
    } else {
      std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
      text += buffer;
      for (size_t i = 0; i < value.data.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", value.data[i]);
        text += buffer;
      }
    }
    text += "\n";
  }
  return text;
}
