/*
 * Finds the version text a plug-in file carries by reading its bytes, without loading it.
 * ReadEmbeddedVersion reads the file up to a limit, chooses the format from the leading bytes,
 * then asks ElfVersion for a named section or PeVersion for the version resource, and separately
 * whether the file is a program. The parsers share one Bytes object, which answers a bad offset
 * with zero or an empty view, so they must reject those values where they matter. ReleaseOf cuts
 * the release out of text in the form PeVersion builds.
 */
#include "host/plugins/embedded_version.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "host/system/path_text.h"

namespace host {

namespace {

// Plug-ins are well under this; a bigger file is not read whole.
constexpr size_t kMaxFileBytes = 64u << 20;

// Bounds-checked little-endian reads: every offset comes from the file.
class Bytes {
 public:
  explicit Bytes(std::vector<unsigned char> data) : data_(std::move(data)) {}
  size_t size() const { return data_.size(); }
  bool Has(uint64_t offset, uint64_t length) const {
    // Comparing with the space left avoids computing offset + length, which could wrap around. In
    // a 100-byte file, offset 90 with length 20 fails because only 10 bytes remain.
    return offset <= data_.size() && length <= data_.size() - offset;
  }
  uint64_t Read(uint64_t offset, int width) const {
    // Zero also stands for "out of range", so a caller for whom zero is a meaningful value has to
    // call Has first.
    if (!Has(offset, width)) return 0;
    uint64_t value = 0;
    // Starting from the highest byte makes the result little-endian: bytes 34 12 give 0x1234.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | data_[offset + i];
    return value;
  }
  // The view points into data_ and is valid only as long as this object; results that outlive it
  // are copied into strings.
  std::string_view View(uint64_t offset, uint64_t length) const {
    if (!Has(offset, length)) return {};
    return {reinterpret_cast<const char*>(data_.data() + offset), static_cast<size_t>(length)};
  }

 private:
  std::vector<unsigned char> data_;
};

std::optional<std::string> ElfVersion(const Bytes& file) {
  const bool wide = file.Read(4, 1) == 2;         // ELFCLASS64
  if (file.Read(5, 1) != 1) return std::nullopt;  // little-endian only
  // ELF headers place the same fields differently by class; each pair of offsets is the 64-bit
  // one, then the 32-bit one. These four locate the section table, its entry size and count, and
  // the section holding the names.
  const uint64_t table = file.Read(wide ? 0x28 : 0x20, wide ? 8 : 4);
  const uint64_t entry_size = file.Read(wide ? 0x3A : 0x2E, 2);
  const uint64_t count = file.Read(wide ? 0x3C : 0x30, 2);
  const uint64_t names_index = file.Read(wide ? 0x3E : 0x32, 2);
  // 64 and 40 bytes are the section header sizes of the two classes. Once the whole table is known
  // to fit, the loop can read any entry; the product of two 16-bit values cannot overflow here.
  if (entry_size < (wide ? 64u : 40u) || names_index >= count ||
      !file.Has(table, entry_size * count)) {
    return std::nullopt;
  }
  const auto offset_of = [&](uint64_t i) {
    return file.Read(table + i * entry_size + (wide ? 0x18 : 0x10), wide ? 8 : 4);
  };
  const auto size_of = [&](uint64_t i) {
    return file.Read(table + i * entry_size + (wide ? 0x20 : 0x14), wide ? 8 : 4);
  };
  const std::string_view names = file.View(offset_of(names_index), size_of(names_index));
  constexpr std::string_view kSection = "reversi_version";
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t name = file.Read(table + i * entry_size, 4);
    // The range test comes first because substr throws when the position is past the end.
    // Comparing the closing NUL too keeps a longer name that merely begins with kSection from
    // matching.
    if (name >= names.size() ||
        names.substr(name, kSection.size() + 1) != std::string(kSection) + '\0') {
      continue;
    }
    std::string_view text = file.View(offset_of(i), size_of(i));
    // Without a NUL, find returns npos and the whole section is kept.
    text = text.substr(0, text.find('\0'));
    return std::string(text);
  }
  return std::nullopt;
}

// UTF-16LE to UTF-8 (the version resource's texts).
std::string Utf8(std::string_view utf16) {
  std::string text;
  // The i + 1 bound leaves out an odd last byte, which cannot form a UTF-16 unit.
  for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
    uint32_t c = static_cast<unsigned char>(utf16[i]) | static_cast<unsigned char>(utf16[i + 1])
                                                            << 8;
    if (c == 0) break;
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;  // the resource texts here are never that wide
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | c >> 12);
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

// The String entries (key and text) of a VS_VERSIONINFO block and its children.
void CollectStrings(const Bytes& file, uint64_t start, uint64_t end, int depth,
                    std::map<std::string, std::string>* strings) {
  uint64_t node = start;
  // A node is three 16-bit fields (length, value length, type), a NUL-terminated UTF-16 key, then
  // a value and children, each aligned to four bytes. Depths 0 to 3 cover the root,
  // StringFileInfo, StringTable and String levels; the limit also bounds the recursion.
  while (depth < 4 && node + 6 <= end) {
    const uint64_t length = file.Read(node, 2);
    const uint64_t value_length = file.Read(node + 2, 2);
    const uint64_t type = file.Read(node + 4, 2);
    // A length below the 6-byte header could leave `node` where it is and loop for ever; one past
    // `end` would reach outside the parent.
    if (length < 6 || node + length > end) return;
    uint64_t key_end = node + 6;
    while (key_end + 1 < node + length && file.Read(key_end, 2) != 0) key_end += 2;
    const std::string key = Utf8(file.View(node + 6, key_end - node - 6));
    // Skips the key's two-byte NUL and rounds up to a multiple of four: key_end 40 gives 42, then
    // 44.
    const uint64_t value = (key_end + 2 + 3) & ~uint64_t{3};
    // Text values are counted in UTF-16 units, binary ones in bytes.
    const uint64_t value_bytes = type == 1 ? value_length * 2 : value_length;
    if (type == 1 && value_length > 0 && value + value_bytes <= node + length) {
      (*strings)[key] = Utf8(file.View(value, value_bytes));
    } else {
      // Nodes without text are containers. Stepping over the value matters for the root, whose
      // binary block lies before its children.
      const uint64_t children = (value + value_bytes + 3) & ~uint64_t{3};
      CollectStrings(file, children, node + length, depth + 1, strings);
    }
    node = (node + length + 3) & ~uint64_t{3};
  }
}

// An executable, or a position-independent one (a shared object with an
// interpreter), rather than a library.
bool IsElfProgram(const Bytes& file) {
  const bool wide = file.Read(4, 1) == 2;
  const uint64_t type = file.Read(16, 2);
  if (type == 2) return true;   // ET_EXEC
  if (type != 3) return false;  // ET_DYN
  const uint64_t table = file.Read(wide ? 0x20 : 0x1C, wide ? 8 : 4);
  const uint64_t entry_size = file.Read(wide ? 0x36 : 0x2A, 2);
  const uint64_t count = file.Read(wide ? 0x38 : 0x2C, 2);
  // Only an entry's first four bytes, its type, are read below, so a size of 4 is enough here.
  if (entry_size < 4 || !file.Has(table, entry_size * count)) return false;
  for (uint64_t i = 0; i < count; ++i) {
    if (file.Read(table + i * entry_size, 4) == 3) return true;  // PT_INTERP
  }
  return false;
}

// A PE image without IMAGE_FILE_DLL in its characteristics.
bool IsPeProgram(const Bytes& file) {
  const uint64_t pe = file.Read(0x3C, 4);
  if (file.View(pe, 4) != std::string_view("PE\0\0", 4) || !file.Has(pe + 4, 20)) return false;
  // The characteristics are 18 bytes into the header that follows the 4-byte signature. The Has
  // test above is essential: a failed Read gives 0, which would pass for a program.
  return (file.Read(pe + 22, 2) & 0x2000) == 0;
}

std::optional<std::string> PeVersion(const Bytes& file) {
  const uint64_t pe = file.Read(0x3C, 4);
  if (file.View(pe, 4) != std::string_view("PE\0\0", 4)) return std::nullopt;
  const uint64_t sections = file.Read(pe + 6, 2);
  // The section table follows the signature and file header, 24 bytes together, and the optional
  // header, whose size is stored at pe + 20.
  const uint64_t table = pe + 24 + file.Read(pe + 20, 2);
  uint64_t rsrc_address = 0, rsrc_offset = 0, rsrc_size = 0;
  for (uint64_t i = 0; i < sections; ++i) {
    const uint64_t header = table + i * 40;
    // No bounds check is needed for the table: past the end of the file View is empty and does not
    // match.
    if (file.View(header, 8) == std::string_view(".rsrc\0\0\0", 8)) {
      rsrc_address = file.Read(header + 12, 4);
      rsrc_size = file.Read(header + 16, 4);
      rsrc_offset = file.Read(header + 20, 4);
    }
  }
  if (rsrc_size == 0 || !file.Has(rsrc_offset, rsrc_size)) return std::nullopt;
  // Three levels: type (16 is RT_VERSION), name, language; the first of each below the type.
  uint64_t directory = 0;
  for (int level = 0; level < 3; ++level) {
    const uint64_t at = rsrc_offset + directory;
    // Named and numbered entries are counted separately but stored in one run, so the sum covers
    // both.
    const uint64_t entries = file.Read(at + 12, 2) + file.Read(at + 14, 2);
    uint64_t target = 0;
    bool found = false;
    for (uint64_t i = 0; i < entries && !found; ++i) {
      const uint64_t entry = at + 16 + i * 8;
      if (level == 0 && file.Read(entry, 4) != 16) continue;
      target = file.Read(entry + 4, 4);
      found = true;
    }
    // The high bit marks an offset to another directory. The first two levels must have it and the
    // third must not, as that one leads to the data entry.
    const bool subdirectory = target & 0x80000000u;
    if (!found || subdirectory != (level < 2)) return std::nullopt;
    directory = target & 0x7FFFFFFFu;
    // 16 bytes is the size of a directory header and of a data entry, so one test serves both.
    if (directory + 16 > rsrc_size) return std::nullopt;
  }
  const uint64_t data_address = file.Read(rsrc_offset + directory, 4);
  const uint64_t data_size = file.Read(rsrc_offset + directory + 4, 4);
  if (data_address < rsrc_address) return std::nullopt;
  // The data entry holds an address in the loaded image, not a file offset. With the section at
  // address 0x3000 and file offset 0x1200, data at 0x3058 is found at 0x1258.
  const uint64_t data = rsrc_offset + (data_address - rsrc_address);
  if (!file.Has(data, data_size)) return std::nullopt;
  std::map<std::string, std::string> strings;
  CollectStrings(file, data, data + data_size, 0, &strings);
  if (!strings.count("FileDescription") || !strings.count("ProductVersion")) return std::nullopt;
  return strings["FileDescription"] + ", version " + strings["ProductVersion"];
}

}  // namespace

std::string ProgramNotPlugin(BinaryFormat format) {
  return std::string(format == BinaryFormat::kPe ? "a Windows program" : "a Linux program") +
         ", not a plug-in (plug-ins are libraries such as Kite.rvs or Bramble.zug)";
}

// "Otter, version 1.1.0 (Rvs 103)" gives "1.1.0"; text without the marker gives an empty string.
std::string ReleaseOf(const std::string& stamp_text) {
  static constexpr std::string_view kMarker = ", version ";
  const size_t at = stamp_text.find(kMarker);
  if (at == std::string::npos) return "";
  const size_t begin = at + kMarker.size();
  const size_t end = stamp_text.find(' ', begin);
  return stamp_text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// nullopt means the file could not be opened. A file of neither format still yields a value, with
// its fields as they were initialised.
std::optional<EmbeddedVersion> ReadEmbeddedVersion(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> data;
  char buffer[65536];
  bool whole = true;
  // The last block is usually short, which makes read fail although bytes arrived; the gcount test
  // keeps them.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    data.insert(data.end(), buffer, buffer + in.gcount());
    if (data.size() > kMaxFileBytes) {
      // Too large for a plug-in: what kind of file it is still shows in
      // its headers at the start, but its version is not looked for.
      whole = false;
      break;
    }
  }
  const Bytes file(std::move(data));
  EmbeddedVersion version;
  // The literal is split because "\x7fE" would be read as one longer hex escape.
  if (file.View(0, 4) == std::string_view("\x7f"
                                          "ELF",
                                          4)) {
    version.format = BinaryFormat::kElf;
    if (whole) version.text = ElfVersion(file);
    version.program = IsElfProgram(file);
  } else if (file.View(0, 2) == "MZ") {
    version.format = BinaryFormat::kPe;
    if (whole) version.text = PeVersion(file);
    version.program = IsPeProgram(file);
  }
  return version;
}

}  // namespace host
