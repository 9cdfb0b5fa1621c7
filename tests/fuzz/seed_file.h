// Writes one seed of a fuzz target's corpus: the bytes, whole, in DIR/NAME;
// false (and a line naming the file) when it cannot.
#pragma once
#include <cstdio>
#include <string>

inline bool WriteSeed(const char* tool, const std::string& dir, const std::string& name,
                      const void* bytes, size_t size) {
  const std::string path = dir + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes, 1, size, f) == size;
  ok = f && std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
  return ok;
}
