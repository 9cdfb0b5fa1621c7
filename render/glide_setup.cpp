// Opening the 3D board on the first board, full screen at 640 by 480, and
// the render state that all drawing relies on.
#include "render/glide_setup.h"

#include <cstdio>

#include "records/game_state.h"

GrHwConfiguration hwconfig;
// Stays 0 when either step of InitGlide fails; as InitGlide returns nothing, this is how a caller
// learns the outcome.
int VoodooRunning = 0;
// Read only when SetRenderState runs, so a change takes effect at its next call.
int backbuffer = 1;

void InitGlide(void) {
  grGlideInit();
  if (!grSstQueryHardware(&hwconfig)) {
    std::fprintf(stderr, "main: grSstQueryHardware failed!\n");
    std::fflush(stderr);
    grGlideShutdown();
    std::sprintf(MyS, "Egad, Try this again when you have a Voodoo Card!\n It's worth it!");
    Print(MyS);
    MessageBoxA(mainhwnd, MyS, szAppName, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::sprintf(MyS, "Count: %i type: %i", hwconfig.num_sst, hwconfig.SSTs[0].type);
  Print(MyS);
  grSstSelect(0);
  // With the origin at the lower left, screen y grows upward; the winding tests that cull back
  // faces depend on that sign.
  if (!grSstWinOpen(mainhwnd, screenRes, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                    GR_ORIGIN_LOWER_LEFT, 1, 1)) {
    grGlideShutdown();
    std::sprintf(MyS, "Egad, Voodoo unable to grab frame buffer space!");
    Print(MyS);
    MessageBoxA(mainhwnd, MyS, szAppName, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  VoodooRunning = 1;
  SetRenderState();
}

void SetRenderState(void) {
  grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
  grDepthBufferFunction(GR_CMP_LEQUAL);
  // Translucent boxes write depth too, so a near one drawn first would hide those behind it; hence
  // the farthest-first order.
  grDepthMask(FXTRUE);
  grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO,
               GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, FXFALSE, FXFALSE);
  grRenderBuffer(backbuffer == 1 ? GR_BUFFER_BACKBUFFER : GR_BUFFER_FRONTBUFFER);
  guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
  // Vertex opacity weighs new against old: 51 of 255 gives 0.2 new colour plus 0.8 of what is
  // there.
  grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE,
                       GR_BLEND_ZERO);
  grAlphaTestFunction(GR_CMP_ALWAYS);
}
