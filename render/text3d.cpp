// The score, the frame rate and the pause sign as textured quads, one
// 128 by 128 character picture per cell, loaded once at start-up.
#include "render/text3d.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/pcx.h"
#include "render/glide_setup.h"
#include "records/game_state.h"

GrMipMapId_t MyChars[64];
unsigned char MyCharsRef[256];
char DataDir[4096];

namespace {

const int kCharSide = 128;  // the texture size the allocation fixes
const char* const kPictureNames[kCharSlots] = {"0.pcx", "1.pcx", "2.pcx", "3.pcx",
                                           "4.pcx", "5.pcx", "6.pcx", "7.pcx",
                                           "8.pcx", "9.pcx", "paused.pcx", "minus.pcx"};

// A scratch texture nothing uses; its address is on the load lines.
uint16_t fakedata[kCharSide * kCharSide];

// Gives a slot's picture its texture; false (with a console line) when the
// board has no texture memory left for it.
bool LoadCharTexture(int slot, const uint16_t* pixels, int w, int h, const char* name) {
  MyChars[slot] = guTexAllocateMemory(
      GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, w, h, GR_TEXFMT_ARGB_1555, GR_MIPMAP_DISABLE, GR_LOD_128,
      GR_LOD_128, GR_ASPECT_1x1, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP,
      GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR, 0.0f, FXFALSE);
  if (MyChars[slot] == GR_NULL_MIPMAP_HANDLE) {
    std::snprintf(MyS, sizeof MyS, "No texture memory is left for %.200s", name);
    Print(MyS);
    return false;
  }
  std::snprintf(MyS, sizeof MyS, "%i %i %i", (int)MyChars[slot], (int)(intptr_t)pixels,
                (int)(intptr_t)fakedata);
  Print(MyS);
  guTexDownloadMipMap(MyChars[slot], pixels, nullptr);
  return true;
}

// Reads one slot's picture and, with the board open, downloads it. False
// when the picture is missing, broken or not 128 by 128.
bool LoadCharPicture(int slot) {
  const char* name = CharPicturePath(slot);
  int w = 0, h = 0;
  if (!ReadPcx(name, &w, &h)) return false;
  uint16_t* pixels = ughgfx;
  bool ok = true;
  if (w != kCharSide || h != kCharSide) {
    // The texture is 128 by 128 whatever the picture: a smaller one would
    // be read past its end, a larger one cut. Neither is shown.
    std::snprintf(MyS, sizeof MyS, "%.200s is %i by %i pixels, not 128 by 128", name, w, h);
    Print(MyS);
    ok = false;
  } else if (VoodooRunning) {
    ok = LoadCharTexture(slot, pixels, w, h, name);
  }
  // Without the board there is no texture memory to fill: the picture is
  // still read, so that a missing or broken one ends start-up all the same.
  std::free(pixels);
  return ok;
}

GrVertex MakeCellVertex(float x, float y, float z, float s, float t) {
  GrVertex v{};
  float oow = 1.0f / z;
  v.x = x;
  v.y = y;
  v.z = z;
  v.r = v.g = v.b = v.a = 255;
  v.ooz = oow;
  v.oow = oow;
  v.tmuvtx[0].sow = s * oow;
  v.tmuvtx[0].tow = t * oow;
  v.tmuvtx[0].oow = oow;  // the same w as the vertex: no per-unit hint
  return v;
}

}  // namespace

void SetTextState(void) {
  guColorCombineFunction(GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB);
  grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO,
               GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, FXFALSE, FXFALSE);
  grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE,
                 GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE, FXFALSE);
  grAlphaCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE,
                 GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE, FXFALSE);
  grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ZERO,
                       GR_BLEND_ZERO);
}

namespace {

// Back to the state every other drawing relies on.
void RestoreDrawState(void) {
  guTexSource(GR_NULL_MIPMAP_HANDLE);
  guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
  guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
  grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE,
                       GR_BLEND_ZERO);
  grAlphaTestFunction(GR_CMP_ALWAYS);
}

}  // namespace

const char* CharPicturePath(int slot) {
  // DataDir, when set, and a '/' (unless it ends with one) go first.
  static char path[sizeof DataDir + 16];
  size_t dirLen = std::strlen(DataDir);
  const char* sep = dirLen > 0 && DataDir[dirLen - 1] != '/' ? "/" : "";
  std::snprintf(path, sizeof path, "%s%s%s", DataDir, sep,
                slot >= 0 && slot < kCharSlots ? kPictureNames[slot] : "");
  return path;
}

int InitPrint3d(void) {
  for (int d = 0; d <= 9; d++) MyCharsRef['0' + d] = (unsigned char)d;
  MyCharsRef['P'] = 10;
  MyCharsRef['-'] = 11;
  for (int i = 0; i < kCharSlots; i++)
    if (!LoadCharPicture(i)) return i;
  return -1;
}

int Print3d(const char* mytext, float x, float y, float z, int xwid, int ywid) {
  size_t len = std::strlen(mytext);
  // The top edge of the cell shows the picture's first scan line.
  GrVertex v[4] = {MakeCellVertex(x, y + ywid, z, 0, 0),
                   MakeCellVertex(x + xwid, y + ywid, z, 255, 0),
                   MakeCellVertex(x + xwid, y, z, 255, 255),
                   MakeCellVertex(x, y, z, 0, 255)};
  SetTextState();
  for (size_t i = 0; i < len; i++) {
    unsigned char c = (unsigned char)mytext[i];
    if (c != ' ') {
      guTexSource(MyChars[MyCharsRef[c]]);
      guDrawTriangleWithClip(&v[0], &v[1], &v[2]);
      guDrawTriangleWithClip(&v[2], &v[3], &v[0]);
    }
    // Every character takes its cell, spaces too; cells have no gap.
    for (GrVertex& corner : v) corner.x += xwid;
  }
  RestoreDrawState();
  return 1;
}
