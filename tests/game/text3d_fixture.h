// Shared set-up of the text tests: the board opened as the game opens it,
// the built pictures (or copies of them in the scratch folder), and a
// recording of the board calls a piece of code makes.
#pragma once
#include <cstring>
#include <functional>
#include <vector>

#include "board/board.h"
#include "render/glide_setup.h"
#include "render/text3d.h"
#include "shell/3dstart.h"
#include "tests/board/board_calls.h"
#include "tests/game/pcx_fixture.h"

// Pixels of a shown frame are 0x00RRGGBB. The text is gold.
inline int Red(uint32_t p) { return (p >> 16) & 255; }
inline int Green(uint32_t p) { return (p >> 8) & 255; }
inline int Blue(uint32_t p) { return p & 255; }
inline bool Gold(uint32_t p) { return Red(p) > 200 && Green(p) > 140 && Blue(p) < 100; }

// Gold strokes crossed from x0 to x1 along row y (top row 0).
inline int GoldStrokes(const std::vector<uint32_t>& frame, int width, int x0, int x1, int y) {
  int strokes = 0;
  bool in = false;
  for (int x = x0; x < x1; x++) {
    bool g = Gold(frame[(size_t)y * width + x]);
    strokes += g && !in;
    in = g;
  }
  return strokes;
}

// Runs in a scratch working folder with the board open at 640 by 480 and the
// text tables cleared; the board is shut down afterwards.
class TextTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    wWidth = 640.0f;
    wHeight = 480.0f;
    wHWidth = 320.0f;
    wHHeight = 240.0f;
    g_boardConfig = BoardConfig{};
    ::testing::internal::CaptureStdout();
    InitGlide();
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(VoodooRunning, 1);
    std::memset(MyChars, 0, sizeof MyChars);
    std::memset(MyCharsRef, 0, sizeof MyCharsRef);
    UseDataDir(QTX_BUILD_DATA_DIR);
  }
  void TearDown() override {
    grGlideShutdown();
    VoodooRunning = 0;
    DataDir[0] = 0;
    ScratchDirTest::TearDown();
  }

  static void UseDataDir(const std::string& dir) {
    std::snprintf(DataDir, sizeof DataDir, "%s", dir.c_str());
  }

  // Copies the built pictures into the scratch folder, all but `skip`.
  static void CopyPictures(const std::string& skip = "") { CopyCharPictures(".", skip); }

  // InitPrint3d with its console lines.
  int LoadPictures(std::vector<std::string>* lines = nullptr) {
    ::testing::internal::CaptureStdout();
    int result = InitPrint3d();
    std::vector<std::string> out = SplitLines(::testing::internal::GetCapturedStdout());
    if (lines) *lines = out;
    return result;
  }
};
