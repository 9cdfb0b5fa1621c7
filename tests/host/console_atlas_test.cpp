// The browser's console draws its text from the font picture made at build
// time; each run must come out as the native console's font library draws
// it, to the pixel.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "host/console_atlas.h"
#include "tests/read_file.h"

namespace {
const char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class ConsoleAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ReadConsoleAtlas(ReadFile(QTX_BUILD_DATA_DIR "/console-font.pgm"), atlas_, error))
        << error;
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    font_ = TTF_OpenFont(kFont, 12);
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    if (font_) TTF_CloseFont(font_);
  }
  ConsoleAtlas atlas_;
  TTF_Font* font_ = nullptr;
};

TEST_F(ConsoleAtlasTest, RunsComeOutAsTheFontLibraryDrawsThem) {
  std::string printable;
  for (char c = ' '; c <= '~'; c++) printable += c;
  // every character; glyphs that reach into the next cell or below the
  // line; a single narrow one; the console's own kind of line
  for (const std::string& text : {printable, std::string("#$%&@W_jq|}"), std::string("i"),
                                  std::string("Ball 3 of 5, score 1200  (P pauses)")}) {
    SCOPED_TRACE(text);
    SDL_Surface* drawn = TTF_RenderText_Shaded(font_, text.c_str(), SDL_Color{255, 255, 255, 255},
                                               SDL_Color{0, 0, 0, 255});
    ASSERT_NE(drawn, nullptr);
    int width = 0, height = 0;
    std::vector<uint8_t> run = DrawConsoleRun(atlas_, text, width, height);
    EXPECT_EQ(width, drawn->w);
    ASSERT_EQ(height, drawn->h);
    long differ = 0;
    for (int y = 0; y < height; y++) {
      const uint8_t* row = static_cast<const uint8_t*>(drawn->pixels) + y * drawn->pitch;
      for (int x = 0; x < std::min(width, drawn->w); x++) differ += row[x] != run[y * width + x];
    }
    EXPECT_EQ(differ, 0);
    SDL_FreeSurface(drawn);
  }
}

TEST_F(ConsoleAtlasTest, ABrokenPictureIsRefusedWithAReason) {
  std::string good = ReadFile(QTX_BUILD_DATA_DIR "/console-font.pgm");
  for (const std::string& bytes : {std::string(), std::string("P6\n"), good.substr(0, good.size() / 2),
                                   good.substr(0, 40)}) {
    ConsoleAtlas atlas;
    std::string error;
    EXPECT_FALSE(ReadConsoleAtlas(bytes, atlas, error));
    EXPECT_FALSE(error.empty());
  }
}
}  // namespace
