// The resources of a Windows program read back from its file: the tests
// see what Explorer and the system read (the icon, the version
// information, the manifest). Numbered resources only, each in its first
// language.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "tests/read_file.h"

namespace pe_test {

// (type, number) to the resource's bytes; empty when the file is not a
// 64-bit program or has no resources.
inline std::map<std::pair<int, int>, std::string> ReadResources(const std::string& path) {
  const std::string file = ReadFile(path);
  std::map<std::pair<int, int>, std::string> found;
  auto u16 = [&](size_t at) -> uint32_t {
    return at + 2 <= file.size() ? static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1]) << 8 : 0;
  };
  auto u32 = [&](size_t at) -> uint32_t { return u16(at) | u16(at + 2) << 16; };
  const size_t pe = u32(0x3c);
  if (file.compare(0, 2, "MZ") != 0 || file.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return found;
  const size_t optional = pe + 24;
  if (u16(optional) != 0x20b) return found;  // PE32+
  const uint32_t resources_rva = u32(optional + 112 + 2 * 8);
  const size_t sections = optional + u16(pe + 20);
  // A relative virtual address to its place in the file.
  auto offset = [&](uint32_t rva) -> size_t {
    for (size_t s = 0; s < u16(pe + 6); s++) {
      const size_t h = sections + 40 * s;
      const uint32_t start = u32(h + 12), size = std::max(u32(h + 8), u32(h + 16));
      if (rva >= start && rva < start + size) return u32(h + 20) + (rva - start);
    }
    return 0;
  };
  const size_t root = offset(resources_rva);
  if (!resources_rva || !root) return found;
  // The entries of a directory: numbered ones follow the named ones.
  auto each = [&](size_t dir, auto&& take) {
    const size_t named = u16(dir + 12), numbered = u16(dir + 14);
    for (size_t i = named; i < named + numbered; i++) {
      const size_t entry = dir + 16 + 8 * i;
      take(static_cast<int>(u32(entry) & 0xffff), u32(entry + 4));
    }
  };
  const uint32_t kSubdirectory = 0x80000000u;
  each(root, [&](int type, uint32_t names) {
    if (!(names & kSubdirectory)) return;
    each(root + (names & ~kSubdirectory), [&](int number, uint32_t languages) {
      if (!(languages & kSubdirectory)) return;
      const size_t dir = root + (languages & ~kSubdirectory);
      if (u16(dir + 14) + u16(dir + 12) == 0) return;
      const uint32_t data = u32(dir + 16 + 4);
      if (data & kSubdirectory) return;
      const size_t at = offset(u32(root + data)), size = u32(root + data + 4);
      if (at && at + size <= file.size()) found[{type, number}] = file.substr(at, size);
    });
  });
  return found;
}

// Text as UTF-16 (the version information's strings), for a search.
inline std::string Utf16(const std::string& ascii) {
  std::string wide;
  for (char c : ascii) wide += std::string{c, '\0'};
  return wide;
}

}  // namespace pe_test
