// Loading the twelve character pictures into texture memory: the character
// table, the texture each slot gets, and start-up's end at the first
// picture that is missing, broken or of the wrong size.
#include <gmock/gmock.h>

#include <set>

#include "tests/game/text3d_fixture.h"

using ::testing::ElementsAreArray;
using ::testing::EndsWith;

class TextInitTest : public TextTest {};

TEST_F(TextInitTest, LoadsEveryPictureIntoItsOwnTexture) {
  std::vector<std::string> lines;
  std::vector<BoardCall> calls;
  int result = 0;
  calls = Record([&] { result = LoadPictures(&lines); });
  ASSERT_EQ(result, -1);

  std::vector<BoardCall> allocs = OfKind(calls, BoardCall::kTexAllocate);
  std::vector<BoardCall> downloads = OfKind(calls, BoardCall::kTexDownload);
  ASSERT_EQ(allocs.size(), 12u);
  ASSERT_EQ(downloads.size(), 12u);
  const int32_t args[] = {GR_TMU0,         GR_MIPMAPLEVELMASK_BOTH,  128,
                          128,             GR_TEXFMT_ARGB_1555,      GR_MIPMAP_DISABLE,
                          GR_LOD_128,      GR_LOD_128,               GR_ASPECT_1x1,
                          GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP, GR_TEXTUREFILTER_BILINEAR,
                          GR_TEXTUREFILTER_BILINEAR, FXFALSE};
  std::set<GrMipMapId_t> handles;
  for (int i = 0; i < 12; i++) {
    EXPECT_THAT(WholeArguments(allocs[i]), ElementsAreArray(args));
    EXPECT_EQ(allocs[i].Get<BoardCall::TexAllocate>().lod_bias, 0.0f);
    EXPECT_EQ(allocs[i].Get<BoardCall::TexAllocate>().result, MyChars[i]);
    EXPECT_NE(MyChars[i], GR_NULL_MIPMAP_HANDLE);
    handles.insert(MyChars[i]);
    // The slot's texture holds its own picture, as read.
    EXPECT_EQ(downloads[i].Get<BoardCall::TexDownload>().mmid, MyChars[i]);
    PcxRead picture = ReadCaptured(std::string(QTX_BUILD_DATA_DIR) + "/" + kCharPictures[i]);
    EXPECT_EQ(downloads[i].Get<BoardCall::TexDownload>().src, picture.pix) << kCharPictures[i];
  }
  EXPECT_EQ(handles.size(), 12u);

  // Per picture: the reader's five lines, then the handle and addresses.
  ASSERT_EQ(lines.size(), 12u * 6u);
  EXPECT_EQ(lines[0], std::string(QTX_BUILD_DATA_DIR) + "/0.pcx");
  EXPECT_EQ(lines[60], std::string(QTX_BUILD_DATA_DIR) + "/paused.pcx");
  EXPECT_THAT(lines[5], ::testing::StartsWith(std::to_string((int)MyChars[0]) + " "));
}

TEST_F(TextInitTest, TheCharacterTableDefaultsToTheDigitZero) {
  ASSERT_EQ(LoadPictures(), -1);
  for (int c = 0; c < 256; c++) {
    int slot = c >= '0' && c <= '9' ? c - '0' : c == 'P' ? 10 : c == '-' ? 11 : 0;
    EXPECT_EQ(MyCharsRef[c], slot) << "character " << c;
  }
}

TEST_F(TextInitTest, TheWorkingDirectoryServesWithoutADataFolder) {
  CopyPictures();
  DataDir[0] = 0;
  std::vector<std::string> lines;
  ASSERT_EQ(LoadPictures(&lines), -1);
  EXPECT_EQ(lines.at(0), "0.pcx");
  EXPECT_EQ(lines.at(66), "minus.pcx");
}

TEST_F(TextInitTest, StopsAtTheFirstPictureThatFails) {
  CopyPictures("7.pcx");
  UseDataDir(dir_.string());
  std::vector<std::string> lines;
  int result = 0;
  std::vector<BoardCall> calls = Record([&] { result = LoadPictures(&lines); });
  EXPECT_EQ(result, 7);
  EXPECT_EQ(OfKind(calls, BoardCall::kTexAllocate).size(), 7u);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], (dir_ / "7.pcx").string());
  EXPECT_EQ(lines.back(), "It cannot be read: No such file or directory");
}

// A texture is 128 by 128 whatever the picture: any other size is refused
// before the download could read past its pixels.
TEST_F(TextInitTest, RefusesAPictureThatIsNot128By128) {
  CopyPictures("minus.pcx");
  WriteBytes("minus.pcx", SolidPcx({.xmax = 63, .ymax = 63, .planes = 3}, {0, 0, 0}));
  UseDataDir(dir_.string());
  std::vector<std::string> lines;
  int result = 0;
  std::vector<BoardCall> calls = Record([&] { result = LoadPictures(&lines); });
  EXPECT_EQ(result, 11);
  EXPECT_EQ(OfKind(calls, BoardCall::kTexAllocate).size(), 11u);
  EXPECT_EQ(lines.back(), (dir_ / "minus.pcx").string() + " is 64 by 64 pixels, not 128 by 128");
}

// Without the board the pictures are still read and checked, but nothing
// is sent to texture memory.
TEST_F(TextInitTest, WithoutTheBoardOnlyThePicturesAreRead) {
  VoodooRunning = 0;
  int result = 0;
  std::vector<BoardCall> calls = Record([&] { result = LoadPictures(); });
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(OfKind(calls, BoardCall::kTexAllocate).empty());
  EXPECT_TRUE(OfKind(calls, BoardCall::kTexDownload).empty());
  EXPECT_EQ(MyCharsRef['P'], 10);

  CopyPictures("3.pcx");
  UseDataDir(dir_.string());
  EXPECT_EQ(LoadPictures(), 3);
}

TEST_F(TextInitTest, FullTextureMemoryFailsTheSlotThatFindsItFull) {
  // Fill the texture unit with character-sized textures.
  int taken = 0;
  while (guTexAllocateMemory(GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 128, 128, GR_TEXFMT_ARGB_1555,
                             GR_MIPMAP_DISABLE, GR_LOD_128, GR_LOD_128, GR_ASPECT_1x1,
                             GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP,
                             GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR, 0.0f,
                             FXFALSE) != GR_NULL_MIPMAP_HANDLE)
    ASSERT_LT(++taken, 10000);
  std::vector<std::string> lines;
  EXPECT_EQ(LoadPictures(&lines), 0);
  EXPECT_EQ(lines.back(), "No texture memory is left for " + std::string(QTX_BUILD_DATA_DIR) +
                              "/0.pcx");
}
