// Placeholder board: accepts every call and draws nothing.
#include "platform/board.h"

// Answers the board calls from two settings, `boards` and `busy`, and discards the drawing state,
// vertices and textures it is handed. Nothing here writes the settings or remembers a call, so an
// answer changes only when other code changes g_boardConfig, and no call depends on an earlier
// one.
BoardConfig g_boardConfig;
// Leaves the vector and both sizes as they were, so a caller must test the result before using
// them.
bool BoardReadFront(std::vector<uint32_t>&, int&, int&) { return false; }
void BoardSetRecorder(std::vector<BoardCall>*) {}
void BoardReplay(const std::vector<BoardCall>&) {}
void grGlideInit(void) {}
void grGlideShutdown(void) {}
// Every entry is filled whatever the count: with `boards` 0, num_sst is 0 and the result false,
// yet the array is still written.
FxBool grSstQueryHardware(GrHwConfiguration* hw) {
  hw->num_sst = g_boardConfig.boards;
  for (int i = 0; i < GR_MAX_BOARDS; i++) hw->SSTs[i] = GrSstConfig{GR_SSTTYPE_VOODOO, 4, 1, 2};
  return g_boardConfig.boards > 0;
}
void grSstSelect(int) {}
FxBool grSstWinOpen(void*, GrScreenResolution_t, GrScreenRefresh_t, GrColorFormat_t,
                    GrOriginLocation_t, int, int) {
  // Only `busy` refuses the open; the number of boards is not consulted.
  return !g_boardConfig.busy;
}
FxBool grSstControl(FxU32) { return FXTRUE; }
void grDepthBufferMode(GrDepthBufferMode_t) {}
void grDepthBufferFunction(GrCmpFnc_t) {}
void grDepthMask(FxBool) {}
void grRenderBuffer(GrBuffer_t) {}
void grAlphaBlendFunction(GrAlphaBlendFnc_t, GrAlphaBlendFnc_t, GrAlphaBlendFnc_t,
                          GrAlphaBlendFnc_t) {}
void grAlphaTestFunction(GrCmpFnc_t) {}
void guAlphaSource(GrAlphaSource_t) {}
void guColorCombineFunction(GrColorCombineFnc_t) {}
void grColorCombine(GrCombineFunction_t, GrCombineFactor_t, GrCombineLocal_t, GrCombineOther_t,
                    FxBool) {}
void grAlphaCombine(GrCombineFunction_t, GrCombineFactor_t, GrCombineLocal_t, GrCombineOther_t,
                    FxBool) {}
void grTexCombine(GrChipID_t, GrCombineFunction_t, GrCombineFactor_t, GrCombineFunction_t,
                  GrCombineFactor_t, FxBool, FxBool) {}
void grSstIdle(void) {}
void grBufferSwap(int) {}
void grBufferClear(GrColor_t, GrAlpha_t, FxU16) {}
void guDrawTriangleWithClip(const GrVertex*, const GrVertex*, const GrVertex*) {}
void grDrawLine(const GrVertex*, const GrVertex*) {}
GrMipMapId_t guTexAllocateMemory(GrChipID_t, FxU8, int, int, GrTextureFormat_t, GrMipMapMode_t,
                                 GrLOD_t, GrLOD_t, GrAspectRatio_t, GrTextureClampMode_t,
                                 GrTextureClampMode_t, GrTextureFilterMode_t,
                                 GrTextureFilterMode_t, float, FxBool) {
  // Every texture shares id 0, which suffices because the download and source calls ignore the id.
  return 0;
}
FxBool guTexDownloadMipMap(GrMipMapId_t, const void*, const GuNccTable*) { return FXTRUE; }
void guTexSource(GrMipMapId_t) {}
