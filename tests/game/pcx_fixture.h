// Small PCX files made by the tests themselves, a scratch working folder
// for them (the reader leaves "egad.txt" in the working directory), and a
// read that keeps the console lines it printed.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "assets/pcx.h"
#include "tests/pcx_header.h"
#include "tests/split_lines.h"

// The character pictures the build makes, by slot.
inline const char* const kCharPictures[12] = {"0.pcx", "1.pcx", "2.pcx", "3.pcx",
                                              "4.pcx", "5.pcx", "6.pcx", "7.pcx",
                                              "8.pcx", "9.pcx", "paused.pcx", "minus.pcx"};
using Rgb = std::array<uint8_t, 3>;

// Copies the built character pictures into `folder`, made when missing, all
// but `skip`.
inline void CopyCharPictures(const std::string& folder, const std::string& skip = "") {
  std::filesystem::create_directories(folder);
  for (const char* name : kCharPictures)
    if (name != skip)
      std::filesystem::copy_file(std::string(QTX_BUILD_DATA_DIR) + "/" + name,
                                 folder + "/" + name);
}

// Each value as one encoded byte: a literal, or a run of one for the values
// that look like run bytes.
inline void AppendLiterals(Bytes& b, const Bytes& values) {
  for (uint8_t v : values) {
    if ((v & 0xC0) == 0xC0) b.push_back(0xC1);
    b.push_back(v);
  }
}

// The marker byte and 256 palette entries, the given ones first, the rest
// black.
inline void AppendEofPalette(Bytes& b, const std::vector<Rgb>& entries) {
  b.push_back(12);
  for (int i = 0; i < 256; i++) {
    Rgb c = i < (int)entries.size() ? entries[i] : Rgb{0, 0, 0};
    b.insert(b.end(), c.begin(), c.end());
  }
}

// A picture of one colour, every line a run (or two) per plane; the size
// comes from the header's bounds.
inline Bytes SolidPcx(const PcxHeaderFields& s, Rgb c) {
  Bytes b = PcxHeader(s);
  int w = s.xmax - s.xmin + 1, h = s.ymax - s.ymin + 1;
  for (int j = 0; j < h; j++)
    for (int p = 0; p < s.planes; p++)
      for (int left = w; left > 0; left -= 63) {
        b.push_back((uint8_t)(0xC0 | (left < 63 ? left : 63)));
        b.push_back(s.planes == 1 ? 1 : c[p]);
      }
  if (s.planes == 1) AppendEofPalette(b, {{0, 0, 0}, c});
  return b;
}

inline void WriteBytes(const std::string& path, const Bytes& b) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size());
  std::fclose(f);
}

// Every test runs in a folder of its own, made afresh, as the working
// directory; the previous one is restored afterwards.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("qtx_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" +
            info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path old_, dir_;
};

struct PcxRead {
  int ok = 0, w = -1, h = -1;
  std::vector<uint16_t> pix;
  std::vector<std::string> lines;  // the console lines of the read
};


inline PcxRead ReadCaptured(const std::string& name) {
  PcxRead r;
  ughgfx = nullptr;
  ::testing::internal::CaptureStdout();
  r.ok = ReadPcx(name.c_str(), &r.w, &r.h);
  r.lines = SplitLines(::testing::internal::GetCapturedStdout());
  if (r.ok) {
    r.pix.assign(ughgfx, ughgfx + (size_t)r.w * r.h);
    std::free(ughgfx);
    ughgfx = nullptr;
  }
  return r;
}

inline PcxRead ReadBytes(const Bytes& b) {
  WriteBytes("t.pcx", b);
  return ReadCaptured("t.pcx");
}
