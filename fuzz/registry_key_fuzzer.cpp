// Feeds arbitrary bytes to the Linux registry's key file reader, and builds
// arbitrary values for its writer.  Whatever the input, values read are
// written back to a file that reads the same, and every value the registry
// accepts for writing reads back unchanged.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/key_file.h"

namespace {

const std::vector<std::string> kPath = {"HKEY_CURRENT_USER", "Software", "Fuzz"};

bool Same(const std::vector<RegistryValue>& a, const std::vector<RegistryValue>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].data != b[i].data) return false;
  }
  return true;
}

void CheckRoundTrip(const std::vector<RegistryValue>& values) {
  std::vector<RegistryValue> again;
  if (!ParseKeyFile(FormatKeyFile(kPath, values), &again) || !Same(values, again)) std::abort();
}

// Values from bytes: per value a name length, the name, a type, a data
// length and the data.  Names the registry would refuse, and repeats, are
// left out as the registry leaves them out.
std::vector<RegistryValue> ValuesFrom(const uint8_t* data, size_t size) {
  std::vector<RegistryValue> values;
  size_t i = 0;
  auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
  while (i < size) {
    RegistryValue value;
    const size_t name_length = next() % 16;
    for (size_t k = 0; k < name_length && i < size; ++k) {
      const char c = static_cast<char>(next());
      if (c != '\0') value.name += c;
    }
    value.type = next() % 12;
    const size_t data_length = next() % 9;
    for (size_t k = 0; k < data_length && i < size; ++k) value.data.push_back(next());
    if (!StorableValueName(value.name.c_str()) || FindValue(values, value.name)) continue;
    values.push_back(value);
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    CheckRoundTrip(ValuesFrom(data + 1, size - 1));
    return 0;
  }
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<RegistryValue> values;
  if (ParseKeyFile(text, &values)) CheckRoundTrip(values);
  return 0;
}
