// The board library's calls: each is recorded when a recorder is set, its
// values are checked, and the render state, the frame buffer or the
// texture memory are changed or drawn into. They reproduce the board's one
// screen mode (640 by 480, origin lower left, with a w-buffer and a front
// and back buffer), its compares and blend factors, and the library's
// shorthand settings as the general combines they stand for; raster.cpp
// says how the board draws with them.
#include <algorithm>

#include "board/internal.h"
#include "board/display_port.h"

BoardConfig g_boardConfig;
BoardState g_boardState;

namespace {

bool IsCmp(GrCmpFnc_t f) { return f >= GR_CMP_NEVER && f <= GR_CMP_ALWAYS; }
bool IsBlend(GrAlphaBlendFnc_t f) {
  return f == GR_BLEND_ZERO || f == GR_BLEND_SRC_ALPHA || f == GR_BLEND_ONE ||
         f == GR_BLEND_ONE_MINUS_SRC_ALPHA;
}
bool IsCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
               GrCombineOther_t other) {
  return function >= GR_COMBINE_FUNCTION_ZERO && function <= GR_COMBINE_FUNCTION_SCALE_OTHER &&
         (factor == GR_COMBINE_FACTOR_ZERO || factor == GR_COMBINE_FACTOR_LOCAL ||
          factor == GR_COMBINE_FACTOR_ONE) &&
         (local == GR_COMBINE_LOCAL_ITERATED || local == GR_COMBINE_LOCAL_CONSTANT) &&
         other >= GR_COMBINE_OTHER_ITERATED && other <= GR_COMBINE_OTHER_CONSTANT;
}

void SetCombine(BoardCombine& c, GrCombineFunction_t function, GrCombineFactor_t factor,
                GrCombineLocal_t local, GrCombineOther_t other, bool invert) {
  c = BoardCombine{function, factor, local, other, invert};
}

}  // namespace

// The library needs no start: the board opens with grSstWinOpen.
void grGlideInit(void) {
  RecordGlideInit();
}

void grGlideShutdown(void) {
  RecordGlideShutdown();
  CloseBoardFrame();
  ResetBoardTextures();
}

FxBool grSstQueryHardware(GrHwConfiguration* hw) {
  RecordSstQueryHardware(hw);
  int boards = std::clamp(g_boardConfig.boards, 0, GR_MAX_BOARDS);
  hw->num_sst = boards;
  for (int i = 0; i < GR_MAX_BOARDS; i++)
    hw->SSTs[i] = GrSstConfig{GR_SSTTYPE_VOODOO, 4, 1, (int)(BOARD_TMU_BYTES >> 20)};
  return boards > 0;
}

void grSstSelect(int which_sst) { RecordSstSelect(which_sst); }

FxBool grSstWinOpen(void* hWnd, GrScreenResolution_t res, GrScreenRefresh_t ref,
                    GrColorFormat_t cformat, GrOriginLocation_t org_loc, int num_buffers,
                    int num_aux_buffers) {
  RecordSstWinOpen(hWnd, res, ref, cformat, org_loc, num_buffers, num_aux_buffers);
  // The board offers one mode: 640x480, lower-left origin, ARGB, with a
  // depth buffer; it always keeps a front and a back buffer, so that
  // drawing into the back buffer and swapping works with any count asked.
  if (g_boardConfig.busy || g_boardConfig.boards <= 0) return FXFALSE;
  if (res != GR_RESOLUTION_640x480 || cformat != GR_COLORFORMAT_ARGB ||
      org_loc != GR_ORIGIN_LOWER_LEFT || num_buffers < 1 || num_buffers > 3 ||
      num_aux_buffers < 0 || num_aux_buffers > 1)
    return FXFALSE;
  OpenBoardFrame();
  g_boardState = BoardState{};
  return FXTRUE;
}

FxBool grSstControl(FxU32 code) {
  RecordSstControl(code);
  switch (code) {
    case GR_CONTROL_ACTIVATE:
    case GR_CONTROL_DEACTIVATE:
      if (g_boardFrame.open) DisplaySetActive(code == GR_CONTROL_ACTIVATE);
      return FXTRUE;
    case GR_CONTROL_RESIZE:
    case GR_CONTROL_MOVE: return FXTRUE;  // the host sets the drawn size (BoardSetDrawnSize)
    default: return FXFALSE;
  }
}

void grDepthBufferMode(GrDepthBufferMode_t mode) {
  RecordDepthBufferMode(mode);
  if (mode != GR_DEPTHBUFFER_DISABLE && mode != GR_DEPTHBUFFER_WBUFFER)
    BOARD_REFUSE("grDepthBufferMode", mode);
  else
    g_boardState.depthMode = mode;
}

void grDepthBufferFunction(GrCmpFnc_t fnc) {
  RecordDepthBufferFunction(fnc);
  if (!IsCmp(fnc))
    BOARD_REFUSE("grDepthBufferFunction", fnc);
  else
    g_boardState.depthFunc = fnc;
}

void grDepthMask(FxBool enable) {
  RecordDepthMask(enable);
  g_boardState.depthMask = enable != 0;
}

void grRenderBuffer(GrBuffer_t buffer) {
  RecordRenderBuffer(buffer);
  if (buffer != GR_BUFFER_FRONTBUFFER && buffer != GR_BUFFER_BACKBUFFER)
    BOARD_REFUSE("grRenderBuffer", buffer);
  else
    g_boardState.renderBuffer = buffer;
}

void grAlphaBlendFunction(GrAlphaBlendFnc_t rgb_sf, GrAlphaBlendFnc_t rgb_df,
                          GrAlphaBlendFnc_t alpha_sf, GrAlphaBlendFnc_t alpha_df) {
  RecordAlphaBlendFunction(rgb_sf, rgb_df, alpha_sf, alpha_df);
  if (!IsBlend(rgb_sf) || !IsBlend(rgb_df) || !IsBlend(alpha_sf) || !IsBlend(alpha_df)) {
    BOARD_REFUSE("grAlphaBlendFunction",
                 !IsBlend(rgb_sf) ? rgb_sf : !IsBlend(rgb_df) ? rgb_df
                                         : !IsBlend(alpha_sf) ? alpha_sf : alpha_df);
    return;
  }
  // The depth buffer takes the auxiliary memory, so there is no alpha
  // buffer. kept: the alpha factors are held but change no pixel.
  g_boardState.rgbSrc = rgb_sf, g_boardState.rgbDst = rgb_df;
  g_boardState.alphaSrc = alpha_sf, g_boardState.alphaDst = alpha_df;
}

void grAlphaTestFunction(GrCmpFnc_t fnc) {
  RecordAlphaTestFunction(fnc);
  if (!IsCmp(fnc))
    BOARD_REFUSE("grAlphaTestFunction", fnc);
  else
    g_boardState.alphaTest = fnc;
}

bool ExpandAlphaSource(GrAlphaSource_t mode, BoardCombine& a) {
  switch (mode) {
    case GR_ALPHASOURCE_CC_ALPHA:
      SetCombine(a, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, GR_COMBINE_LOCAL_CONSTANT,
                 GR_COMBINE_OTHER_ITERATED, false);
      return true;
    case GR_ALPHASOURCE_ITERATED_ALPHA:
      SetCombine(a, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, GR_COMBINE_LOCAL_ITERATED,
                 GR_COMBINE_OTHER_ITERATED, false);
      return true;
    case GR_ALPHASOURCE_TEXTURE_ALPHA:
      SetCombine(a, GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE,
                 GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE, false);
      return true;
    case GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA:
      SetCombine(a, GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL,
                 GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE, false);
      return true;
  }
  return false;
}

bool ExpandColorCombineFunction(GrColorCombineFnc_t fnc, BoardCombine& c) {
  switch (fnc) {
    case GR_COLORCOMBINE_ZERO:
      SetCombine(c, GR_COMBINE_FUNCTION_ZERO, GR_COMBINE_FACTOR_ZERO, GR_COMBINE_LOCAL_ITERATED,
                 GR_COMBINE_OTHER_ITERATED, false);
      return true;
    case GR_COLORCOMBINE_ITRGB:
      SetCombine(c, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, GR_COMBINE_LOCAL_ITERATED,
                 GR_COMBINE_OTHER_ITERATED, false);
      return true;
    case GR_COLORCOMBINE_DECAL_TEXTURE:
      SetCombine(c, GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE,
                 GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE, false);
      return true;
    case GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB:
      SetCombine(c, GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL,
                 GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE, false);
      return true;
  }
  return false;
}

void guAlphaSource(GrAlphaSource_t mode) {
  RecordAlphaSource(mode);
  if (!ExpandAlphaSource(mode, g_boardState.alpha)) BOARD_REFUSE("guAlphaSource", mode);
}

void guColorCombineFunction(GrColorCombineFnc_t fnc) {
  RecordColorCombineFunction(fnc);
  if (!ExpandColorCombineFunction(fnc, g_boardState.color))
    BOARD_REFUSE("guColorCombineFunction", fnc);
}

void grColorCombine(GrCombineFunction_t function, GrCombineFactor_t factor,
                    GrCombineLocal_t local, GrCombineOther_t other, FxBool invert) {
  RecordColorCombine(function, factor, local, other, invert);
  if (!IsCombine(function, factor, local, other))
    BOARD_REFUSE("grColorCombine", function);
  else
    SetCombine(g_boardState.color, function, factor, local, other, invert != 0);
}

void grAlphaCombine(GrCombineFunction_t function, GrCombineFactor_t factor,
                    GrCombineLocal_t local, GrCombineOther_t other, FxBool invert) {
  RecordAlphaCombine(function, factor, local, other, invert);
  if (!IsCombine(function, factor, local, other))
    BOARD_REFUSE("grAlphaCombine", function);
  else
    SetCombine(g_boardState.alpha, function, factor, local, other, invert != 0);
}

void grTexCombine(GrChipID_t tmu, GrCombineFunction_t rgb_function,
                  GrCombineFactor_t rgb_factor, GrCombineFunction_t alpha_function,
                  GrCombineFactor_t alpha_factor, FxBool rgb_invert, FxBool alpha_invert) {
  RecordTexCombine(tmu, rgb_function, rgb_factor, alpha_function, alpha_factor, rgb_invert,
                   alpha_invert);
  // One texture unit with nothing upstream: it passes its texel on, or
  // nothing at all.
  auto ok = [](GrCombineFunction_t f) {
    return f == GR_COMBINE_FUNCTION_ZERO || f == GR_COMBINE_FUNCTION_LOCAL;
  };
  if (tmu != GR_TMU0) BOARD_REFUSE("grTexCombine unit", tmu);
  else if (!ok(rgb_function)) BOARD_REFUSE("grTexCombine", rgb_function);
  else if (!ok(alpha_function)) BOARD_REFUSE("grTexCombine", alpha_function);
  else if (rgb_invert || alpha_invert) BOARD_REFUSE("grTexCombine invert", 1);
  else {
    g_boardState.texRgbFunction = rgb_function;
    g_boardState.texAlphaFunction = alpha_function;
  }
}

// Nothing can see the back buffer before the swap or a read of the
// buffers, and those draw the queue first; so the wait leaves the queue as
// it is. The clear that ends a frame is then drawn band by band with the
// next frame's triangles, while each band is in the cache.
void grSstIdle(void) {
  RecordSstIdle();
}

void BoardFinish(void) { FlushBoardQueue(); }

void grBufferSwap(int swap_interval) {
  RecordBufferSwap(swap_interval);
  if (g_boardFrame.open) SwapBoardBuffers(swap_interval);
}

void grBufferClear(GrColor_t color, GrAlpha_t alpha, FxU16 depth) {
  RecordBufferClear(color, alpha, depth);
  if (!g_boardFrame.open) return;
  BeginBoardDrawing();
  const BoardState& s = g_boardState;
  bool clearDepth = s.depthMask && s.depthMode != GR_DEPTHBUFFER_DISABLE;
  QueueBoardClear(color & 0xFFFFFF, DepthKeyOfClear(depth), true, clearDepth);
}

void guDrawTriangleWithClip(const GrVertex* a, const GrVertex* b, const GrVertex* c) {
  RecordTriangle(a, b, c);
  if (!g_boardFrame.open) return;
  BeginBoardDrawing();
  DrawBoardTriangle(a, b, c);
}

void grDrawLine(const GrVertex* v1, const GrVertex* v2) {
  RecordLine(v1, v2);
  if (!g_boardFrame.open) return;
  BeginBoardDrawing();
  DrawBoardLine(v1, v2);
}
