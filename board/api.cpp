// The board library's calls: each is recorded when a recorder is set, its
// values are checked, and the render state, the frame buffer or the
// texture memory are changed or drawn into.
#include <algorithm>
#include <cstring>

#include "board/internal.h"
#include "board/display_port.h"

BoardConfig g_boardConfig;
BoardState g_boardState;

namespace {

void Record1(BoardCall::Kind kind, int32_t a0) {
  if (g_boardRecorder) RecordBoardCall(kind).args[0] = a0;
}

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
  if (g_boardRecorder) RecordBoardCall(BoardCall::kGlideInit);
}

void grGlideShutdown(void) {
  if (g_boardRecorder) RecordBoardCall(BoardCall::kGlideShutdown);
  CloseBoardFrame();
  ResetBoardTextures();
}

FxBool grSstQueryHardware(GrHwConfiguration* hw) {
  if (g_boardRecorder) RecordBoardCall(BoardCall::kSstQueryHardware);
  int boards = std::clamp(g_boardConfig.boards, 0, GR_MAX_BOARDS);
  hw->num_sst = boards;
  for (int i = 0; i < GR_MAX_BOARDS; i++)
    hw->SSTs[i] = GrSstConfig{GR_SSTTYPE_VOODOO, 4, 1, (int)(BOARD_TMU_BYTES >> 20)};
  return boards > 0;
}

void grSstSelect(int which_sst) { Record1(BoardCall::kSstSelect, which_sst); }

FxBool grSstWinOpen(void*, GrScreenResolution_t res, GrScreenRefresh_t ref,
                    GrColorFormat_t cformat, GrOriginLocation_t org_loc, int num_buffers,
                    int num_aux_buffers) {
  if (g_boardRecorder) {
    BoardCall& c = RecordBoardCall(BoardCall::kSstWinOpen);
    int32_t a[] = {res, ref, cformat, org_loc, num_buffers, num_aux_buffers};
    std::memcpy(c.args, a, sizeof a);
  }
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
  Record1(BoardCall::kSstControl, (int32_t)code);
  switch (code) {
    case GR_CONTROL_ACTIVATE:
    case GR_CONTROL_DEACTIVATE:
      if (g_boardFrame.open) DisplaySetActive(code == GR_CONTROL_ACTIVATE);
      return FXTRUE;
    case GR_CONTROL_RESIZE:
    case GR_CONTROL_MOVE: return FXTRUE;  // the board's picture does not follow the window
    default: return FXFALSE;
  }
}

void grDepthBufferMode(GrDepthBufferMode_t mode) {
  Record1(BoardCall::kDepthBufferMode, mode);
  if (mode != GR_DEPTHBUFFER_DISABLE && mode != GR_DEPTHBUFFER_WBUFFER)
    BOARD_REFUSE("grDepthBufferMode", mode);
  else
    g_boardState.depthMode = mode;
}

void grDepthBufferFunction(GrCmpFnc_t fnc) {
  Record1(BoardCall::kDepthBufferFunction, fnc);
  if (!IsCmp(fnc))
    BOARD_REFUSE("grDepthBufferFunction", fnc);
  else
    g_boardState.depthFunc = fnc;
}

void grDepthMask(FxBool enable) {
  Record1(BoardCall::kDepthMask, enable);
  g_boardState.depthMask = enable != 0;
}

void grRenderBuffer(GrBuffer_t buffer) {
  Record1(BoardCall::kRenderBuffer, buffer);
  if (buffer != GR_BUFFER_FRONTBUFFER && buffer != GR_BUFFER_BACKBUFFER)
    BOARD_REFUSE("grRenderBuffer", buffer);
  else
    g_boardState.renderBuffer = buffer;
}

void grAlphaBlendFunction(GrAlphaBlendFnc_t rgb_sf, GrAlphaBlendFnc_t rgb_df,
                          GrAlphaBlendFnc_t alpha_sf, GrAlphaBlendFnc_t alpha_df) {
  if (g_boardRecorder) {
    BoardCall& c = RecordBoardCall(BoardCall::kAlphaBlendFunction);
    c.args[0] = rgb_sf, c.args[1] = rgb_df, c.args[2] = alpha_sf, c.args[3] = alpha_df;
  }
  if (!IsBlend(rgb_sf) || !IsBlend(rgb_df) || !IsBlend(alpha_sf) || !IsBlend(alpha_df)) {
    BOARD_REFUSE("grAlphaBlendFunction",
                 !IsBlend(rgb_sf) ? rgb_sf : !IsBlend(rgb_df) ? rgb_df
                                         : !IsBlend(alpha_sf) ? alpha_sf : alpha_df);
    return;
  }
  // The depth buffer takes the auxiliary memory, so there is no alpha
  // buffer: the alpha factors are kept but change no pixel.
  g_boardState.rgbSrc = rgb_sf, g_boardState.rgbDst = rgb_df;
  g_boardState.alphaSrc = alpha_sf, g_boardState.alphaDst = alpha_df;
}

void grAlphaTestFunction(GrCmpFnc_t fnc) {
  Record1(BoardCall::kAlphaTestFunction, fnc);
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
  Record1(BoardCall::kAlphaSource, mode);
  if (!ExpandAlphaSource(mode, g_boardState.alpha)) BOARD_REFUSE("guAlphaSource", mode);
}

void guColorCombineFunction(GrColorCombineFnc_t fnc) {
  Record1(BoardCall::kColorCombineFunction, fnc);
  if (!ExpandColorCombineFunction(fnc, g_boardState.color))
    BOARD_REFUSE("guColorCombineFunction", fnc);
}

static void RecordCombine(BoardCall::Kind kind, int32_t a0, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4) {
  if (!g_boardRecorder) return;
  BoardCall& c = RecordBoardCall(kind);
  c.args[0] = a0, c.args[1] = a1, c.args[2] = a2, c.args[3] = a3, c.args[4] = a4;
}

void grColorCombine(GrCombineFunction_t function, GrCombineFactor_t factor,
                    GrCombineLocal_t local, GrCombineOther_t other, FxBool invert) {
  RecordCombine(BoardCall::kColorCombine, function, factor, local, other, invert);
  if (!IsCombine(function, factor, local, other))
    BOARD_REFUSE("grColorCombine", function);
  else
    SetCombine(g_boardState.color, function, factor, local, other, invert != 0);
}

void grAlphaCombine(GrCombineFunction_t function, GrCombineFactor_t factor,
                    GrCombineLocal_t local, GrCombineOther_t other, FxBool invert) {
  RecordCombine(BoardCall::kAlphaCombine, function, factor, local, other, invert);
  if (!IsCombine(function, factor, local, other))
    BOARD_REFUSE("grAlphaCombine", function);
  else
    SetCombine(g_boardState.alpha, function, factor, local, other, invert != 0);
}

void grTexCombine(GrChipID_t tmu, GrCombineFunction_t rgb_function,
                  GrCombineFactor_t rgb_factor, GrCombineFunction_t alpha_function,
                  GrCombineFactor_t alpha_factor, FxBool rgb_invert, FxBool alpha_invert) {
  if (g_boardRecorder) {
    BoardCall& c = RecordBoardCall(BoardCall::kTexCombine);
    int32_t a[] = {tmu, rgb_function, rgb_factor, alpha_function, alpha_factor, rgb_invert,
                   alpha_invert};
    std::memcpy(c.args, a, sizeof a);
  }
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
  if (g_boardRecorder) RecordBoardCall(BoardCall::kSstIdle);
}

void BoardFinish(void) { FlushBoardQueue(); }

void grBufferSwap(int swap_interval) {
  Record1(BoardCall::kBufferSwap, swap_interval);
  if (g_boardFrame.open) SwapBoardBuffers(swap_interval);
}

void grBufferClear(GrColor_t color, GrAlpha_t alpha, FxU16 depth) {
  if (g_boardRecorder) {
    BoardCall& c = RecordBoardCall(BoardCall::kBufferClear);
    c.args[0] = (int32_t)color, c.args[1] = alpha, c.args[2] = depth;
  }
  if (!g_boardFrame.open) return;
  const BoardState& s = g_boardState;
  bool clearDepth = s.depthMask && s.depthMode != GR_DEPTHBUFFER_DISABLE;
  QueueBoardClear(color & 0xFFFFFF, DepthKeyOfClear(depth), true, clearDepth);
}

void guDrawTriangleWithClip(const GrVertex* a, const GrVertex* b, const GrVertex* c) {
  if (g_boardRecorder) {
    BoardCall& r = RecordBoardCall(BoardCall::kTriangle);
    r.v[0] = *a, r.v[1] = *b, r.v[2] = *c;
  }
  if (g_boardFrame.open) DrawBoardTriangle(a, b, c);
}

void grDrawLine(const GrVertex* v1, const GrVertex* v2) {
  if (g_boardRecorder) {
    BoardCall& r = RecordBoardCall(BoardCall::kLine);
    r.v[0] = *v1, r.v[1] = *v2;
  }
  if (g_boardFrame.open) DrawBoardLine(v1, v2);
}
