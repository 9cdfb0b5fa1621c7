// Our 3D board layer: the subset of the board library's interface that the
// game uses, with the published names. The board itself is drawn in
// software (board/*.cpp); see raster.cpp for what it
// reproduces. Constant values are our own except where the game relies on
// them (GR_RESOLUTION_640x480 = 7, GR_CONTROL_ACTIVATE = 1,
// GR_CONTROL_DEACTIVATE = 2, GR_SSTTYPE_VOODOO = 0).
#pragma once
#include <cstdint>

#include "board/call_list.h"

typedef uint8_t FxU8;
typedef uint16_t FxU16;
typedef uint32_t FxU32;
typedef int32_t FxI32;
typedef int FxBool;
#define FXTRUE 1
#define FXFALSE 0

typedef FxU32 GrColor_t;  // 0xAARRGGBB
typedef FxU8 GrAlpha_t;
typedef FxU32 GrMipMapId_t;
#define GR_NULL_MIPMAP_HANDLE ((GrMipMapId_t)-1)

#define GLIDE_NUM_TMU 3

struct GrTmuVertex {
  float sow, tow, oow;
};

// One vertex: position (world until projected, then screen pixels), colour
// and alpha 0..255, 1/z, 1/w and per-unit texture coordinates (s/w, t/w).
struct GrVertex {
  float x, y, z;
  float r, g, b;
  float ooz;
  float a;
  float oow;
  GrTmuVertex tmuvtx[GLIDE_NUM_TMU];
};

typedef FxI32 GrChipID_t;
#define GR_TMU0 0
#define GR_TMU1 1
#define GR_TMU2 2

typedef FxI32 GrSstType;
#define GR_SSTTYPE_VOODOO 0
#define GR_SSTTYPE_SST96 1
#define GR_SSTTYPE_AT3D 2
#define GR_SSTTYPE_Voodoo2 3

#define GR_MAX_BOARDS 4
struct GrSstConfig {
  GrSstType type;
  int fbRam;      // frame buffer memory, MB
  int nTexelfx;   // texture units
  int tmuRam;     // texture memory per unit, MB
};
struct GrHwConfiguration {
  int num_sst;
  GrSstConfig SSTs[GR_MAX_BOARDS];
};

typedef FxI32 GrScreenResolution_t;
#define GR_RESOLUTION_640x480 7
typedef FxI32 GrScreenRefresh_t;
#define GR_REFRESH_60Hz 0
typedef FxI32 GrColorFormat_t;
#define GR_COLORFORMAT_ARGB 0
typedef FxI32 GrOriginLocation_t;
#define GR_ORIGIN_UPPER_LEFT 0
#define GR_ORIGIN_LOWER_LEFT 1

typedef FxI32 GrDepthBufferMode_t;
#define GR_DEPTHBUFFER_DISABLE 0
#define GR_DEPTHBUFFER_ZBUFFER 1
#define GR_DEPTHBUFFER_WBUFFER 2

typedef FxI32 GrCmpFnc_t;
#define GR_CMP_NEVER 0
#define GR_CMP_LESS 1
#define GR_CMP_EQUAL 2
#define GR_CMP_LEQUAL 3
#define GR_CMP_GREATER 4
#define GR_CMP_NOTEQUAL 5
#define GR_CMP_GEQUAL 6
#define GR_CMP_ALWAYS 7

typedef FxI32 GrBuffer_t;
#define GR_BUFFER_FRONTBUFFER 0
#define GR_BUFFER_BACKBUFFER 1

typedef FxI32 GrAlphaSource_t;
#define GR_ALPHASOURCE_CC_ALPHA 0
#define GR_ALPHASOURCE_ITERATED_ALPHA 1
#define GR_ALPHASOURCE_TEXTURE_ALPHA 2
#define GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA 3

typedef FxI32 GrAlphaBlendFnc_t;
#define GR_BLEND_ZERO 0
#define GR_BLEND_SRC_ALPHA 1
#define GR_BLEND_ONE 4
#define GR_BLEND_ONE_MINUS_SRC_ALPHA 5

typedef FxI32 GrCombineFunction_t;
#define GR_COMBINE_FUNCTION_ZERO 0
#define GR_COMBINE_FUNCTION_LOCAL 1
#define GR_COMBINE_FUNCTION_LOCAL_ALPHA 2
#define GR_COMBINE_FUNCTION_SCALE_OTHER 3

typedef FxI32 GrCombineFactor_t;
#define GR_COMBINE_FACTOR_ZERO 0
#define GR_COMBINE_FACTOR_LOCAL 1
#define GR_COMBINE_FACTOR_ONE 8

typedef FxI32 GrCombineLocal_t;
#define GR_COMBINE_LOCAL_ITERATED 0
#define GR_COMBINE_LOCAL_CONSTANT 1

typedef FxI32 GrCombineOther_t;
#define GR_COMBINE_OTHER_ITERATED 0
#define GR_COMBINE_OTHER_TEXTURE 1
#define GR_COMBINE_OTHER_CONSTANT 2

typedef FxI32 GrColorCombineFnc_t;
#define GR_COLORCOMBINE_ZERO 0
#define GR_COLORCOMBINE_ITRGB 2
#define GR_COLORCOMBINE_DECAL_TEXTURE 3
#define GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB 6

typedef FxI32 GrTextureFormat_t;
#define GR_TEXFMT_RGB_565 0xa
#define GR_TEXFMT_ARGB_1555 0xb
#define GR_TEXFMT_ARGB_4444 0xc

typedef FxI32 GrMipMapMode_t;
#define GR_MIPMAP_DISABLE 0
#define GR_MIPMAPLEVELMASK_EVEN 1
#define GR_MIPMAPLEVELMASK_ODD 2
#define GR_MIPMAPLEVELMASK_BOTH 3

typedef FxI32 GrLOD_t;
#define GR_LOD_256 0
#define GR_LOD_128 1
#define GR_LOD_64 2
#define GR_LOD_32 3
#define GR_LOD_16 4
#define GR_LOD_8 5
#define GR_LOD_4 6
#define GR_LOD_2 7
#define GR_LOD_1 8

typedef FxI32 GrAspectRatio_t;
#define GR_ASPECT_8x1 0  // width 8 times the height
#define GR_ASPECT_4x1 1
#define GR_ASPECT_2x1 2
#define GR_ASPECT_1x1 3
#define GR_ASPECT_1x2 4
#define GR_ASPECT_1x4 5
#define GR_ASPECT_1x8 6

typedef FxI32 GrTextureClampMode_t;
#define GR_TEXTURECLAMP_WRAP 0
#define GR_TEXTURECLAMP_CLAMP 1

typedef FxI32 GrTextureFilterMode_t;
#define GR_TEXTUREFILTER_POINT_SAMPLED 0
#define GR_TEXTUREFILTER_BILINEAR 1

#define GR_CONTROL_ACTIVATE 1
#define GR_CONTROL_DEACTIVATE 2
#define GR_CONTROL_RESIZE 3
#define GR_CONTROL_MOVE 4

struct GuNccTable;  // never used: the game downloads no compressed textures

// The calls, declared from their list (board/calls.def), which says what
// each one answers.
#define BOARD_CALL(Name, Result, Function, ...) \
  Result Function(BOARD_COMMAS(BOARD_PARAMETER, __VA_ARGS__));
#include "board/calls.def"
