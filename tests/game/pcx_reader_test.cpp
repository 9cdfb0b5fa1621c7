// The PCX reader on small files made here: the colour key, both plane
// layouts, the run-length rules, the failures it reports and the broken
// files it refuses without touching memory outside its buffers.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/game/pcx_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::StartsWith;

class PcxReadTest : public ScratchDirTest {};

TEST_F(PcxReadTest, PaletteColoursFollowTheWhiteKey) {
  Bytes b = PcxHeader({.xmax = 3, .ymax = 0});
  AppendLiterals(b, {0, 1, 2, 3});
  AppendEofPalette(b, {{255, 255, 255}, {248, 250, 255}, {247, 255, 255}, {0, 0, 0}});
  PcxRead r = ReadBytes(b);
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.w, 4);
  EXPECT_EQ(r.h, 1);
  EXPECT_THAT(r.pix, ElementsAre(0x0000, 0x0000, 0xFBFF, 0x8000));
  ASSERT_EQ(r.lines.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(r.lines.begin(), r.lines.begin() + 4),
              ElementsAre("t.pcx", "5", "Using eof palette", "3 32768 1 2 3"));
  EXPECT_THAT(r.lines[4], StartsWith("4 1 4 "));
  EXPECT_THAT(r.lines[4], EndsWith(" 4"));
}

TEST_F(PcxReadTest, ThreePlanesGiveRedGreenBluePerLine) {
  Bytes b = PcxHeader({.xmax = 1, .ymax = 0, .planes = 3});
  AppendLiterals(b, {255, 0, 0, 255, 0, 0});
  PcxRead r = ReadBytes(b);
  ASSERT_EQ(r.ok, 1);
  EXPECT_THAT(r.pix, ElementsAre(0xFC00, 0x83E0));
  // Only two red samples exist before the last pixel's end: the first of
  // the three positions lies before the buffer.
  EXPECT_THAT(r.lines, ElementsAre("t.pcx", "5", "Using 24 bit color", "1 33760 -1 255 0",
                                   ::testing::AllOf(StartsWith("2 1 2 "), EndsWith(" 6"))));
}

TEST_F(PcxReadTest, AFullSizeThreePlanePictureLeavesItsConsoleLines) {
  PcxRead r = ReadBytes(SolidPcx({.xmax = 127, .ymax = 127, .planes = 3}, {0, 0, 255}));
  ASSERT_EQ(r.ok, 1);
  ASSERT_EQ(r.lines.size(), 5u);
  EXPECT_EQ(r.lines[2], "Using 24 bit color");
  EXPECT_EQ(r.lines[3], "16383 32799 0 0 0");
  EXPECT_THAT(r.lines[4], StartsWith("128 128 16384 "));
  EXPECT_THAT(r.lines[4], EndsWith(" 49152"));
  EXPECT_EQ(std::count(r.pix.begin(), r.pix.end(), 0x801F), 128 * 128);
}

TEST_F(PcxReadTest, SizeComesFromTheBounds) {
  struct Case {
    PcxHeaderFields fields;
    int w, h;
  } cases[] = {
      {{.xmin = 0, .ymin = 0, .xmax = 127, .ymax = 127}, 128, 128},
      {{.xmin = 10, .ymin = 5, .xmax = 137, .ymax = 6}, 128, 2},
  };
  for (const Case& c : cases) {
    PcxRead r = ReadBytes(SolidPcx(c.fields, {10, 20, 30}));
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.w, c.w);
    EXPECT_EQ(r.h, c.h);
    EXPECT_EQ(std::count(r.pix.begin(), r.pix.end(), 0x8000 | (1 << 10) | (2 << 5) | 3),
              c.w * c.h);
  }
}

TEST_F(PcxReadTest, AZeroCountRunTakesItsValueAndAppendsNothing) {
  Bytes b = PcxHeader({.xmax = 2, .ymax = 0});
  b.insert(b.end(), {0xC0, 0x02, 0x01, 0xC2, 0x02});
  AppendEofPalette(b, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}});
  PcxRead r = ReadBytes(b);
  ASSERT_EQ(r.ok, 1);
  EXPECT_THAT(r.pix, ElementsAre(0x8400, 0x8020, 0x8020));
  EXPECT_THAT(r.lines.back(), EndsWith(" 3"));  // three bytes decoded
}

TEST_F(PcxReadTest, DocumentedFailuresPrintTheirLines) {
  const std::vector<std::string> missing = {"missing.pcx",
                                            "It cannot be read: No such file or directory"};
  EXPECT_EQ(ReadCaptured("missing.pcx").lines, missing);
  EXPECT_EQ(ReadCaptured("missing.pcx").ok, 0);
  // Only a regular file is read: a FIFO is refused, not waited on.
  ASSERT_EQ(mkfifo("fifo.pcx", 0600), 0);
  std::filesystem::create_directory("folder.pcx");
  EXPECT_EQ(ReadCaptured("fifo.pcx").lines,
            (std::vector<std::string>{"fifo.pcx", "It cannot be read: it is a FIFO, not a file"}));
  EXPECT_EQ(ReadCaptured("folder.pcx").lines,
            (std::vector<std::string>{"folder.pcx", "It cannot be read: it is a folder"}));

  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"manufacturer not 10", SolidPcx({.manufacturer = 11, .xmax = 3, .ymax = 2}, {}),
       {"t.pcx"}},
      {"bits per pixel not 8", SolidPcx({.bits = 4, .xmax = 3, .ymax = 2}, {}),
       {"t.pcx", "5", "A picture of 4 bits per pixel (only 8 are read)"}},
      {"two planes", SolidPcx({.xmax = 3, .ymax = 2, .planes = 2}, {}),
       {"t.pcx", "5", "How many planes are there?!?"}},
  };
  for (const Case& c : cases) {
    PcxRead r = ReadBytes(c.bytes);
    EXPECT_EQ(r.ok, 0) << c.what;
    EXPECT_EQ(r.lines, c.lines) << c.what;
    EXPECT_EQ(ughgfx, nullptr) << c.what;
  }
  // Past the manufacturer byte the size is stored before the checks.
  PcxRead r = ReadBytes(SolidPcx({.bits = 4, .xmax = 3, .ymax = 2}, {}));
  EXPECT_EQ(r.w, 4);
  EXPECT_EQ(r.h, 3);
}

// Files a tool or a user may hand over broken: each fails with a line that
// says why. Run under the sanitizers, these also show that nothing is read
// or written outside the buffers and nothing leaks.
TEST_F(PcxReadTest, BrokenFilesFailWithAReason) {
  Bytes shortData = PcxHeader({.xmax = 3, .ymax = 1, .planes = 3});
  AppendLiterals(shortData, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  Bytes endsInRun = PcxHeader({.xmax = 3, .ymax = 0, .planes = 3});
  endsInRun.push_back(0xC4);
  Bytes crossing = PcxHeader({.xmax = 1, .ymax = 1});
  crossing.insert(crossing.end(), {0xC3, 0x01, 0x01});
  AppendEofPalette(crossing, {});
  Bytes noPalette = PcxHeader({.xmax = 1, .ymax = 0});
  AppendLiterals(noPalette, {1, 2});
  Bytes cutHeader = PcxHeader({.xmax = 1, .ymax = 0});
  cutHeader.resize(40);
  Bytes onlyMaker = {10};
  // One plane of 128 by 8 pixels: the last 768 bytes of a file cut inside
  // its palette, or without one, lie in the image data.
  Bytes image = PcxHeader({.xmax = 127, .ymax = 7});
  AppendLiterals(image, Bytes(128 * 8, 1));
  Bytes cutPalette = image;
  AppendEofPalette(cutPalette, {});
  cutPalette.resize(cutPalette.size() - 100);

  struct Case {
    const char* what;
    Bytes bytes;
    std::string line;
  } cases[] = {
      {"width below 1", SolidPcx({.xmin = 5, .xmax = 3, .ymax = 0}, {}),
       "A picture of -1 by 1 pixels is out of range (1 to 4096)"},
      {"height below 1", PcxHeader({.ymin = 1, .xmax = 0, .ymax = 0}),
       "A picture of 1 by 0 pixels is out of range (1 to 4096)"},
      {"too wide", PcxHeader({.xmax = 4096, .ymax = 0, .planes = 3}),
       "A picture of 4097 by 1 pixels is out of range (1 to 4096)"},
      {"absurd", PcxHeader({.xmax = 65535, .ymax = 65535, .planes = 3}),
       "A picture of 65536 by 65536 pixels is out of range (1 to 4096)"},
      {"data ends early", shortData, "The file ends early"},
      {"ends inside a run", endsInRun, "The file ends early"},
      {"run crosses a line end", crossing, "A run crosses the end of a scan line"},
      {"palette past the end", noPalette, "The file is too short for its palette"},
      {"header cut short", cutHeader, "The header ends early"},
      {"nothing but the maker", onlyMaker, "The header ends early"},
      {"cut inside its palette", cutPalette, "The palette overlaps the image data"},
      {"no palette", image, "The palette overlaps the image data"},
  };
  for (const Case& c : cases) {
    PcxRead r = ReadBytes(c.bytes);
    EXPECT_EQ(r.ok, 0) << c.what;
    ASSERT_FALSE(r.lines.empty()) << c.what;
    EXPECT_EQ(r.lines.back(), c.line) << c.what;
    EXPECT_EQ(ughgfx, nullptr) << c.what;
  }
}

// A line as long as the header's bytes per line, the padding dropped, in
// both layouts; a run may reach into the padding but not beyond the line.
TEST_F(PcxReadTest, PaddedOddWidthLinesDecodeRight) {
  Bytes one = PcxHeader({.xmax = 2, .ymax = 1, .bytesPerLine = 4});
  AppendLiterals(one, {1, 2, 3, 9});
  one.insert(one.end(), {0xC4, 0x02});
  AppendEofPalette(one, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {0, 0, 8}});
  PcxRead r = ReadBytes(one);
  ASSERT_EQ(r.ok, 1);
  EXPECT_THAT(r.pix, ElementsAre(0x8400, 0x8020, 0x8001, 0x8020, 0x8020, 0x8020));
  EXPECT_EQ(r.lines[3], "5 32800 2 2 2");

  Bytes three = PcxHeader({.xmax = 2, .ymax = 0, .planes = 3, .bytesPerLine = 4});
  AppendLiterals(three, {255, 0, 0, 0x77, 0, 255, 0, 0x77, 0, 0, 255, 0x77});
  r = ReadBytes(three);
  ASSERT_EQ(r.ok, 1);
  EXPECT_THAT(r.pix, ElementsAre(0xFC00, 0x83E0, 0x801F));

  // A bytes per line short of the width is a writer's fault: the width is
  // counted instead.
  Bytes zero = PcxHeader({.xmax = 1, .ymax = 0, .planes = 3, .bytesPerLine = 0});
  AppendLiterals(zero, {255, 0, 0, 255, 0, 0});
  r = ReadBytes(zero);
  ASSERT_EQ(r.ok, 1);
  EXPECT_THAT(r.pix, ElementsAre(0xFC00, 0x83E0));
}

TEST_F(PcxReadTest, EachReadLeavesAnEmptyEgadFile) {
  std::ofstream("egad.txt") << "left over";
  ReadBytes(SolidPcx({.xmax = 1, .ymax = 1}, {1, 2, 3}));
  EXPECT_EQ(std::filesystem::file_size("egad.txt"), 0u);
  std::filesystem::remove("egad.txt");
  ReadCaptured("missing.pcx");
  ASSERT_TRUE(std::filesystem::exists("egad.txt"));
  EXPECT_EQ(std::filesystem::file_size("egad.txt"), 0u);

  // A link in its place is not followed: what it names is left whole.
  std::filesystem::remove("egad.txt");
  std::ofstream("precious.txt") << "kept";
  std::filesystem::create_symlink("precious.txt", "egad.txt");
  EXPECT_EQ(ReadCaptured("missing.pcx").ok, 0);
  EXPECT_TRUE(std::filesystem::is_symlink("egad.txt"));
  EXPECT_EQ(std::filesystem::file_size("precious.txt"), 4u);
}
