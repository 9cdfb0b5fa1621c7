// Texture memory and texel fetch. Each texture unit has BOARD_TMU_BYTES of
// memory, handed out front to back (kept: never given back before
// shut-down, as the game's textures live as long as the device). One level
// per texture (the game uses no mipmaps); texels are kept decoded to
// 0xAARRGGBB so that filtering reads them directly. It reproduces the
// board's 16-bit texel formats (ARGB 1555, RGB 565, ARGB 4444, widened by
// bit replication) and its filtering: point sampled, or bilinear with 7-bit
// weights and texel centres at half texels, wrapped or clamped at the border.
#include <algorithm>
#include <cmath>

#include "board/internal.h"

BoardTexture g_boardTextures[BOARD_MAX_TEXTURES];
static uint32_t s_tmuUsed[GLIDE_NUM_TMU];

void ResetBoardTextures(void) {
  SettleBoardDepth();  // its commands may read the texels
  for (BoardTexture& t : g_boardTextures) t = BoardTexture{};
  std::fill(s_tmuUsed, s_tmuUsed + GLIDE_NUM_TMU, 0u);
  g_boardState.texture = nullptr;
  ForgetReplayedTextures();
}

const BoardTexture* FindBoardTexture(GrMipMapId_t id) {
  if (id >= BOARD_MAX_TEXTURES || !g_boardTextures[id].used) return nullptr;
  return &g_boardTextures[id];
}

static uint32_t DecodeTexel(uint16_t c, GrTextureFormat_t fmt) {
  uint32_t a, r, g, b;
  switch (fmt) {
    case GR_TEXFMT_RGB_565:
      a = 255, r = c >> 11, g = (c >> 5) & 63, b = c & 31;
      r = (r << 3) | (r >> 2), g = (g << 2) | (g >> 4), b = (b << 3) | (b >> 2);
      break;
    case GR_TEXFMT_ARGB_4444:
      a = (c >> 12) * 17, r = ((c >> 8) & 15) * 17, g = ((c >> 4) & 15) * 17, b = (c & 15) * 17;
      break;
    default:  // ARGB 1555
      a = (c & 0x8000) ? 255 : 0, r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
      r = (r << 3) | (r >> 2), g = (g << 3) | (g >> 2), b = (b << 3) | (b >> 2);
  }
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Texel coordinate in 1/128 of a texel, texel centres at 64: s runs 0..256
// over the width. The text's span does the same four at a time.
static inline int TexelFixed(float s, int size) {
  float u = s == s ? std::clamp(s, -65536.0f, 65536.0f) * (float)(size / 2.0f) : 0.0f;
  int i = (int)u;  // floor, without a library call
  return i - (u < (float)i);
}

uint32_t SampleBoardTexture(const BoardTexture& tex, float s, float t, bool bilinear) {
  return SampleBoardTexel(tex, TexelFixed(s, tex.width), TexelFixed(t, tex.height), bilinear);
}

static int LodSize(GrLOD_t lod) { return 256 >> lod; }

GrMipMapId_t guTexAllocateMemory(GrChipID_t tmu, FxU8 odd_even_mask, int width, int height,
                                 GrTextureFormat_t fmt, GrMipMapMode_t mm_mode,
                                 GrLOD_t smallest_lod, GrLOD_t largest_lod,
                                 GrAspectRatio_t aspect, GrTextureClampMode_t s_clamp_mode,
                                 GrTextureClampMode_t t_clamp_mode,
                                 GrTextureFilterMode_t minfilter_mode,
                                 GrTextureFilterMode_t magfilter_mode, float lod_bias,
                                 FxBool trilinear) {
  BoardCall::TexAllocate* rec =
      RecordTexAllocate(tmu, odd_even_mask, width, height, fmt, mm_mode, smallest_lod,
                        largest_lod, aspect, s_clamp_mode, t_clamp_mode, minfilter_mode,
                        magfilter_mode, lod_bias, trilinear);
  if (rec) rec->result = GR_NULL_MIPMAP_HANDLE;
  auto refuse = [](const char* what, long value) {
    // A texture the board cannot hold is the caller's to handle, not a
    // fault of the board: only values outside the board's are loud.
    if (what) BOARD_REFUSE(what, value);
    (void)value;
    return GR_NULL_MIPMAP_HANDLE;
  };
  if (tmu < 0 || tmu >= 1) return refuse(nullptr, tmu);  // one texture unit
  if (fmt != GR_TEXFMT_ARGB_1555 && fmt != GR_TEXFMT_RGB_565 && fmt != GR_TEXFMT_ARGB_4444)
    return refuse("guTexAllocateMemory format", fmt);
  if (mm_mode != GR_MIPMAP_DISABLE || smallest_lod != largest_lod || trilinear)
    return refuse("guTexAllocateMemory mipmaps", mm_mode);
  if (largest_lod < GR_LOD_256 || largest_lod > GR_LOD_1)
    return refuse("guTexAllocateMemory level", largest_lod);
  if (aspect < GR_ASPECT_8x1 || aspect > GR_ASPECT_1x8)
    return refuse("guTexAllocateMemory aspect", aspect);
  for (int m : {s_clamp_mode, t_clamp_mode})
    if (m != GR_TEXTURECLAMP_WRAP && m != GR_TEXTURECLAMP_CLAMP)
      return refuse("guTexAllocateMemory clamp", m);
  for (int f : {minfilter_mode, magfilter_mode})
    if (f != GR_TEXTUREFILTER_POINT_SAMPLED && f != GR_TEXTUREFILTER_BILINEAR)
      return refuse("guTexAllocateMemory filter", f);
  (void)odd_even_mask;
  (void)lod_bias;
  int size = LodSize(largest_lod);
  int w = aspect <= GR_ASPECT_1x1 ? size : std::max(1, size >> (aspect - GR_ASPECT_1x1));
  int h = aspect >= GR_ASPECT_1x1 ? size : std::max(1, size >> (GR_ASPECT_1x1 - aspect));
  if (width != w || height != h) return refuse(nullptr, width);  // the picture does not match
  uint32_t bytes = (uint32_t)(w * h * 2 + 7) & ~7u;
  if (s_tmuUsed[tmu] + bytes > BOARD_TMU_BYTES) return refuse(nullptr, bytes);
  GrMipMapId_t id = 0;
  while (id < BOARD_MAX_TEXTURES && g_boardTextures[id].used) id++;
  if (id == BOARD_MAX_TEXTURES) return refuse(nullptr, id);
  s_tmuUsed[tmu] += bytes;
  BoardTexture& t = g_boardTextures[id];
  t = BoardTexture{};
  t.used = true, t.width = w, t.height = h, t.wmask = w - 1, t.hmask = h - 1;
  t.format = fmt;
  t.sclamp = s_clamp_mode == GR_TEXTURECLAMP_CLAMP;
  t.tclamp = t_clamp_mode == GR_TEXTURECLAMP_CLAMP;
  t.minBilinear = minfilter_mode == GR_TEXTUREFILTER_BILINEAR;
  t.magBilinear = magfilter_mode == GR_TEXTUREFILTER_BILINEAR;
  t.argb.assign((size_t)w * h, DecodeTexel(0, fmt));
  if (rec) rec->result = id;
  return id;
}

FxBool guTexDownloadMipMap(GrMipMapId_t mmid, const void* src, const GuNccTable* ncc_table) {
  BoardTexture* t = mmid < BOARD_MAX_TEXTURES && g_boardTextures[mmid].used
                        ? &g_boardTextures[mmid] : nullptr;
  BoardCall::TexDownload* rec = RecordTexDownload(mmid, src, ncc_table);
  if (rec && t && src) {
    const uint16_t* p = (const uint16_t*)src;
    rec->src.assign(p, p + t->argb.size());
  }
  if (!t || !src) return FXFALSE;
  FlushBoardQueue();  // queued triangles may still read the old texels
  SettleBoardDepth();  // as may the depth still to be drawn of those drawn
  ForgetDrawnCells();  // and cells drawn with them may not be kept
  const uint16_t* texels = (const uint16_t*)src;
  for (size_t i = 0; i < t->argb.size(); i++) t->argb[i] = DecodeTexel(texels[i], t->format);
  return FXTRUE;
}

void guTexSource(GrMipMapId_t mmid) {
  RecordTexSource(mmid);
  if (mmid == GR_NULL_MIPMAP_HANDLE) {
    g_boardState.texture = nullptr;
    return;
  }
  const BoardTexture* t = FindBoardTexture(mmid);
  if (!t) BOARD_REFUSE("guTexSource", (long)mmid);
  g_boardState.texture = t;
}
