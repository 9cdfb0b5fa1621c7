// The software board's triangles: set-up, clipping and the plain reference
// pixel path. What the board does and this code reproduces:
//
// - Coverage: vertices are taken on a 1/16-pixel grid (the game snaps them
//   there); pixel centres lie at half pixels. Exact integer edge functions
//   decide coverage, with a top-left fill rule (a pixel centre on an edge
//   belongs to the triangle whose interior lies right of or below it), so
//   two triangles sharing an edge cover each pixel along it exactly once.
//   No culling: either winding draws. Degenerate triangles and ones with a
//   position or 1/w that is not finite draw nothing.
// - Size: the game draws in its 640x480 screen; the board draws it on a
//   grid of any size (the shown pixels, or N by N samples each). At a whole
//   multiple k of 640x480 the vertices are multiplied by k, as --scale
//   always did; at any other size each coordinate is mapped and rounded once
//   to the grid's sixteenths, so a vertex shared by two triangles stays
//   shared and no seam opens. A line is one of the game's pixels wide on
//   the grid.
// - Clipping: the screen box clips every triangle; a triangle reaching
//   beyond a guard band of 2^20 pixels is first clipped to a smaller band
//   in double precision, so no vertex can overflow the integer set-up.
// - Iteration: r, g, b, a, 1/w and s/w, t/w are planes across the screen
//   (linear in screen space, as the board iterated them). Colour and alpha
//   are clamped to 0..255 and truncated, per pixel.
// - Depth: the w-buffer keeps 1/w as a 32-bit float (the board kept w in a
//   16-bit float of 4 exponent and 12 mantissa bits; a float of 1/w is at
//   least that precise over the board's whole w range). A smaller w is
//   nearer; a clear to 0xFFFF is beyond every point. Depth compares are on
//   w, as the game's GR_CMP_LEQUAL means.
// - Texture: s = (s/w) / (1/w), t likewise: perspective correct; s, t from
//   0 to 256 span the texture. Bilinear filtering with 7-bit weights, texel
//   centres at half texels, wrap or clamp at the border.
// - Combine: colour and alpha each from the iterated value, the texel or
//   the constant colour (white), scaled by zero, the local value or one.
// - Blending: source and destination factors zero, one, source alpha and
//   one minus source alpha; each channel is (s*fs + d*fd) / 255 rounded and
//   clamped. There is no alpha buffer (depth takes the auxiliary memory).
// - Colour buffer: 0x00RRGGBB, or with --color16 RGB 565 written through
//   the board's 4x4 ordered dither at each drawn pixel, read back by bit
//   replication (with samples, see resolve.cpp).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "board/internal.h"

bool g_boardUseReference = false;

static const double kGuardPixels = 1048576.0;  // 2^20: |X|, |Y| < 2^24 in 1/16 pixels
static const double kClipPixels = 8192.0;      // the band big triangles are cut to

// An iterated colour or alpha clamped to 0..255 and truncated; NaN gives 0.
// kept: truncated, not rounded, as the board did; every picture shows it.
static inline int ClampColour(float v) {
  v = v > 0.0f ? v : 0.0f;
  v = v < 255.0f ? v : 255.0f;
  return (int)v;
}

// Colour and alpha the same at every pixel: the planes are flat, so each
// pixel's value is the base exactly.
static bool IsFlatBoardTri(const BoardTri& t) {
  for (int k = kAttrR; k <= kAttrA; k++)
    if (t.p[k].gx != 0.0f || t.p[k].gy != 0.0f) return false;
  return true;
}

// Depth compare of the new point against the stored one, on w: the keys
// are 1/w, so "w less" is "key greater".
// kept: less-or-equal lets an equal w pass, so of two points at one depth
// the one drawn later shows (a triangle drawn again over itself replaces it).
static inline bool DepthPasses(GrCmpFnc_t f, float key, float stored) {
  switch (f) {
    case GR_CMP_NEVER: return false;
    case GR_CMP_LESS: return key > stored;
    case GR_CMP_EQUAL: return key == stored;
    case GR_CMP_LEQUAL: return key >= stored;
    case GR_CMP_GREATER: return key < stored;
    case GR_CMP_NOTEQUAL: return key != stored;
    case GR_CMP_GEQUAL: return key <= stored;
    default: return true;
  }
}

static inline bool AlphaPasses(GrCmpFnc_t f, int alpha, int ref) {
  switch (f) {
    case GR_CMP_NEVER: return false;
    case GR_CMP_LESS: return alpha < ref;
    case GR_CMP_EQUAL: return alpha == ref;
    case GR_CMP_LEQUAL: return alpha <= ref;
    case GR_CMP_GREATER: return alpha > ref;
    case GR_CMP_NOTEQUAL: return alpha != ref;
    case GR_CMP_GEQUAL: return alpha >= ref;
    default: return true;
  }
}

static inline int BlendFactor(GrAlphaBlendFnc_t f, int srcAlpha) {
  switch (f) {
    case GR_BLEND_SRC_ALPHA: return srcAlpha;
    case GR_BLEND_ONE: return 255;
    case GR_BLEND_ONE_MINUS_SRC_ALPHA: return 255 - srcAlpha;
    default: return 0;
  }
}

// One channel of the colour or alpha combine.
static inline int CombineChannel(const BoardCombine& c, int local, int localAlpha, int other) {
  int v;
  switch (c.function) {
    case GR_COMBINE_FUNCTION_ZERO: v = 0; break;
    case GR_COMBINE_FUNCTION_LOCAL: v = local; break;
    case GR_COMBINE_FUNCTION_LOCAL_ALPHA: v = localAlpha; break;
    default: {
      int f = c.factor == GR_COMBINE_FACTOR_ONE ? 255
              : c.factor == GR_COMBINE_FACTOR_LOCAL ? local : 0;
      v = Div255(other * f);
    }
  }
  return c.invert ? 255 - v : v;
}

static inline bool CombineReadsTexture(const BoardState& s) {
  return (s.color.function == GR_COMBINE_FUNCTION_SCALE_OTHER &&
          s.color.other == GR_COMBINE_OTHER_TEXTURE) ||
         (s.alpha.function == GR_COMBINE_FUNCTION_SCALE_OTHER &&
          s.alpha.other == GR_COMBINE_OTHER_TEXTURE);
}

void ShadeBoardPixel(const BoardTri& t, const BoardTarget& target, int px, int py) {
  const BoardState& s = *t.state;
  float fx = (float)(px - t.x0), fy = (float)(py - t.y0);
  size_t idx = (size_t)py * target.pitch + px;
  float oow = PlaneRow(t.p[kAttrOow], fy) + t.p[kAttrOow].gx * fx;
  bool depthOn = s.depthMode != GR_DEPTHBUFFER_DISABLE;
  if (depthOn && !DepthPasses(s.depthFunc, oow, target.depth[idx])) return;

  int it[4];
  for (int k = 0; k < 4; k++) it[k] = ClampColour(PlaneRow(t.p[k], fy) + t.p[k].gx * fx);
  int tex[4] = {255, 255, 255, 255};  // r, g, b, a of the texture unit
  if (CombineReadsTexture(s)) {
    if (t.tex) {
      float sow = PlaneRow(t.p[kAttrSow], fy) + t.p[kAttrSow].gx * fx;
      float tow = PlaneRow(t.p[kAttrTow], fy) + t.p[kAttrTow].gx * fx;
      uint32_t texel = SampleBoardTexture(*t.tex, sow / oow, tow / oow, t.bilinear);
      tex[0] = (texel >> 16) & 255, tex[1] = (texel >> 8) & 255, tex[2] = texel & 255;
      tex[3] = texel >> 24;
    }
    if (s.texRgbFunction == GR_COMBINE_FUNCTION_ZERO) tex[0] = tex[1] = tex[2] = 0;
    if (s.texAlphaFunction == GR_COMBINE_FUNCTION_ZERO) tex[3] = 0;
  }
  const int constant = 255;  // the constant colour: white, opaque
  auto pick = [&](GrCombineOther_t o, int k) {
    return o == GR_COMBINE_OTHER_ITERATED ? it[k] : o == GR_COMBINE_OTHER_TEXTURE ? tex[k] : constant;
  };
  int localA = s.alpha.local == GR_COMBINE_LOCAL_ITERATED ? it[3] : constant;
  int alpha = CombineChannel(s.alpha, localA, localA, pick(s.alpha.other, 3));
  if (!AlphaPasses(s.alphaTest, alpha, 0)) return;
  int colourLocalA = s.color.local == GR_COMBINE_LOCAL_ITERATED ? it[3] : constant;
  int src[3];
  for (int k = 0; k < 3; k++) {
    int local = s.color.local == GR_COMBINE_LOCAL_ITERATED ? it[k] : constant;
    src[k] = CombineChannel(s.color, local, colourLocalA, pick(s.color.other, k));
  }

  uint32_t dst = target.c32 ? target.c32[idx] : Expand565(target.c16[idx]);
  int fs = BlendFactor(s.rgbSrc, alpha), fd = BlendFactor(s.rgbDst, alpha);
  int out[3];
  for (int k = 0; k < 3; k++) {
    int d = (dst >> (16 - 8 * k)) & 255;
    int sum = src[k] * fs + d * fd;
    out[k] = sum > 65025 ? 255 : std::min(255, Div255(sum));
  }
  if (target.c32)
    target.c32[idx] = ((uint32_t)out[0] << 16) | ((uint32_t)out[1] << 8) | (uint32_t)out[2];
  else
    target.c16[idx] = DitherTo565(out[0], out[1], out[2], px, py);
  if (depthOn && s.depthMask) target.depth[idx] = oow;
}

void SpanOfBoardRow(const BoardTri& t, int py, int& xl, int& xr) {
  int64_t lo = t.x0, hi = t.x1;
  for (const BoardEdge& e : t.e) {
    if (e.a == 0) {
      if (EdgeAtRow(e, py) < 0) hi = lo;  // the same at every pixel of the row
      continue;
    }
    EdgeBound bound = BoundOfEdge(e, py);
    int64_t x = FirstAtLeast(bound.n, bound.d);
    if (e.a > 0)
      lo = std::max(lo, x);
    else
      hi = std::min(hi, x);
  }
  if (lo >= hi) lo = hi = t.x0;  // hi never grows past x1, lo never drops below x0
  xl = (int)lo;
  xr = (int)hi;
}

void RasterBoardTriReference(const BoardTri& t, const BoardTarget& target, int y0, int y1) {
  y0 = std::max(y0, t.y0), y1 = std::min(y1, t.y1);
  int x0 = std::max(t.x0, target.clipX0), x1 = std::min(t.x1, target.clipX1);
  for (int py = y0; py < y1; py++)
    for (int px = x0; px < x1; px++) {
      int64_t X = 16 * (int64_t)px + 8, Y = 16 * (int64_t)py + 8;
      bool inside = true;
      for (const BoardEdge& e : t.e) inside = inside && e.a * X + e.b * Y + e.c >= e.bias;
      if (inside) ShadeBoardPixel(t, target, px, py);
    }
}

void RasterBoardTri(const BoardTri& t, const BoardTarget& target, int y0, int y1) {
  if (g_boardUseReference) {
    RasterBoardTriReference(t, target, y0, y1);
    return;
  }
  y0 = std::max(y0, t.y0), y1 = std::min(y1, t.y1);
  if (y0 >= y1) return;
  if (target.c32 && (t.fast == kFastGouraud || t.fast == kFastGouraudOpaque)) {
    if (g_boardUseAvx2)
      RasterGouraudAvx2(t, target, y0, y1);
    else
      RasterGouraudSse2(t, target, y0, y1);
    return;
  }
  if (g_boardUseAvx2 && target.c32 && t.fast == kFastText && t.bilinear) {
    RasterTextAvx2(t, target, y0, y1);
    return;
  }
  EdgeWalk walk[3];
  for (int i = 0; i < 3; i++) walk[i].Start(t.e[i], y0);
  for (int py = y0; py < y1; py++) {
    int xl, xr;
    if (!NextRowOfWalk(walk, t, xl, xr)) continue;
    xl = std::max(xl, target.clipX0), xr = std::min(xr, target.clipX1);
    if (xl >= xr) continue;
    if (t.fast != kFastNone && DrawBoardSpanFast(t, target, py, xl, xr)) continue;
    for (int px = xl; px < xr; px++) ShadeBoardPixel(t, target, px, py);
  }
}

// A screen position in 1/16 pixels, rounded to nearest (ties to even), as
// llrint rounds, without a call into the library.
// kept: the board's 1/16-pixel grid; which pixels an edge covers follows it.
// (In WebAssembly the SSE2 header's conversion is a call into the library
// with checks around it; the rounding there is one instruction.)
static inline int64_t RoundToGrid(float v) {
#ifdef __wasm__
  // Ties to even as well; within the guard band the result is in range.
  return (int64_t)__builtin_nearbyint((double)v * 16.0);
#else
  return _mm_cvtsd_si64(_mm_set_sd((double)v * 16.0));
#endif
}

static BoardFastPath ChooseFastPath(const BoardState& s, bool color16, bool opaque,
                                    const BoardTexture* tex) {
  if (s.depthMode != GR_DEPTHBUFFER_WBUFFER || s.depthFunc != GR_CMP_LEQUAL ||
      !s.depthMask || s.rgbSrc != GR_BLEND_SRC_ALPHA || s.rgbDst != GR_BLEND_ONE_MINUS_SRC_ALPHA ||
      s.alphaTest != GR_CMP_ALWAYS)
    return kFastNone;
  const BoardCombine &c = s.color, &a = s.alpha;
  if (c.function == GR_COMBINE_FUNCTION_LOCAL && c.local == GR_COMBINE_LOCAL_ITERATED &&
      !c.invert && a.function == GR_COMBINE_FUNCTION_LOCAL &&
      a.local == GR_COMBINE_LOCAL_ITERATED && !a.invert)
    return opaque ? kFastGouraudOpaque : kFastGouraud;
  auto texelOnly = [](const BoardCombine& k) {
    return k.function == GR_COMBINE_FUNCTION_SCALE_OTHER && k.factor == GR_COMBINE_FACTOR_ONE &&
           k.other == GR_COMBINE_OTHER_TEXTURE && !k.invert;
  };
  if (!color16 && tex && texelOnly(c) && texelOnly(a) &&
      s.texRgbFunction == GR_COMBINE_FUNCTION_LOCAL &&
      s.texAlphaFunction == GR_COMBINE_FUNCTION_LOCAL)
    return kFastText;
  return kFastNone;
}

// Which edge bounds each side of the rows and which rows a horizontal edge
// leaves (maybe none).
static void SortBoardEdges(BoardTri& t) {
  int lower = -1, upper = -1, third = -1, flat = -1;
  for (int i = 0; i < 3; i++) {
    int& slot = t.e[i].a == 0 ? flat : t.e[i].a > 0 ? lower : upper;
    (slot < 0 ? slot : third) = i;
  }
  t.lower = (int8_t)lower, t.upper = (int8_t)upper, t.third = (int8_t)third;
  t.walkY0 = t.y0, t.walkY1 = t.y1;
  if (flat < 0) return;
  // Rows where E - bias = k + s n >= 0, n rows below the box's first.
  const BoardEdge& e = t.e[flat];
  int64_t k = EdgeAtRow(e, t.y0), s = e.qs;
  if (s > 0 && k < 0)
    t.walkY0 = (int)std::min<int64_t>(t.y1, t.y0 + (-k + s - 1) / s);
  else if (s < 0 && k >= 0)
    t.walkY1 = (int)std::min<int64_t>(t.y1, t.y0 + k / -s + 1);
  else if (k < 0)
    t.walkY1 = t.walkY0;
}

// The bounds of the eight-wide loops from row walkY0 (see BoardTri).
static void SetBoardBounds(BoardTri& t) {
  const int8_t edges[3] = {t.lower, t.upper, t.third};
  for (int i = 0; i < 3; i++) {
    if (edges[i] < 0) {
      t.boundN[i] = t.x0, t.boundS[i] = 0.0, t.boundD[i] = 1.0;
      continue;
    }
    EdgeBound bound = BoundOfEdge(t.e[edges[i]], t.walkY0);
    t.boundN[i] = (double)bound.n, t.boundS[i] = (double)bound.s, t.boundD[i] = (double)bound.d;
  }
  t.thirdLower = t.third < 0 || t.e[t.third].a > 0;
}

bool SetupBoardTri(const GrVertex& a, const GrVertex& b, const GrVertex& c,
                   const BoardState* state, bool color16, int width, int height, BoardTri& out) {
  const GrVertex* v[3] = {&a, &b, &c};
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; i++) {
    X[i] = RoundToGrid(v[i]->x);
    Y[i] = RoundToGrid(v[i]->y);
  }
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (area == 0) return false;
  int64_t sign = area > 0 ? 1 : -1;
  for (int i = 0; i < 3; i++) {
    int j = (i + 1) % 3;
    BoardEdge& e = out.e[i];
    e.a = sign * (Y[i] - Y[j]);
    e.b = sign * (X[j] - X[i]);
    e.c = sign * (X[i] * Y[j] - X[j] * Y[i]);
    // kept: the top-left fill rule; a centre on a shared edge is drawn once.
    bool topLeft = e.a > 0 || (e.a == 0 && e.b < 0);
    e.bias = topLeft ? 0 : 1;
    // From one row to the next the bound's numerator moves by s (see EdgeWalk).
    if (e.a == 0) {
      e.qs = 16 * e.b, e.rs = 0;
    } else {
      EdgeBound bound = BoundOfEdge(e, 0);
      e.qs = bound.s / bound.d;
      if (e.qs * bound.d > bound.s) e.qs--;  // floor
      e.rs = bound.s - e.qs * bound.d;
    }
  }
  // Pixels whose centres (16 px + 8) can lie inside the vertices' box.
  auto first = [](int64_t lo) { return (int)(lo - 8 >= 0 ? (lo - 8 + 15) / 16 : -((8 - lo) / 16)); };
  auto last = [](int64_t hi) { return (int)(hi - 8 >= 0 ? (hi - 8) / 16 : -((8 - hi + 15) / 16)) + 1; };
  out.x0 = std::max(0, first(std::min({X[0], X[1], X[2]})));
  out.x1 = std::min(width, last(std::max({X[0], X[1], X[2]})));
  out.y0 = std::max(0, first(std::min({Y[0], Y[1], Y[2]})));
  out.y1 = std::min(height, last(std::max({Y[0], Y[1], Y[2]})));
  if (out.x0 >= out.x1 || out.y0 >= out.y1) return false;

  SortBoardEdges(out);
  SetBoardBounds(out);

  // Attribute planes about the centre of the box's first pixel.
  double xs[3], ys[3];
  for (int i = 0; i < 3; i++) xs[i] = X[i] / 16.0, ys[i] = Y[i] / 16.0;
  double dx1 = xs[1] - xs[0], dy1 = ys[1] - ys[0], dx2 = xs[2] - xs[0], dy2 = ys[2] - ys[0];
  double invDet = 1.0 / (dx1 * dy2 - dx2 * dy1);
  double ox = out.x0 + 0.5 - xs[0], oy = out.y0 + 0.5 - ys[0];
  auto attr = [](const GrVertex& p, int k) -> double {
    switch (k) {
      case kAttrR: return p.r;
      case kAttrG: return p.g;
      case kAttrB: return p.b;
      case kAttrA: return p.a;
      case kAttrOow: return p.oow;
      case kAttrSow: return p.tmuvtx[0].sow;
      default: return p.tmuvtx[0].tow;
    }
  };
  out.tex = CombineReadsTexture(*state) ? state->texture : nullptr;
  // Without a texture nothing reads s/w and t/w.
  int planes = out.tex ? kAttrCount : kAttrSow;
  out.p[kAttrSow] = out.p[kAttrTow] = BoardPlane{0.0f, 0.0f, 0.0f};
  for (int k = 0; k < planes; k++) {
    double v0 = attr(a, k), d1 = attr(b, k) - v0, d2 = attr(c, k) - v0;
    double gx = (d1 * dy2 - d2 * dy1) * invDet, gy = (d2 * dx1 - d1 * dx2) * invDet;
    double base = v0 + gx * ox + gy * oy;
    out.p[k] = BoardPlane{(float)base, (float)gx, (float)gy};
  }

  out.state = state;
  out.bilinear = false;
  if (out.tex) {
    bool minify = out.tex->minBilinear, magnify = out.tex->magBilinear;
    if (minify == magnify) {
      out.bilinear = minify;
    } else {
      // Texels per pixel at the first vertex decide between the two filters.
      // kept: one filter for the whole triangle, chosen there.
      double w = 1.0 / (double)a.oow;
      double ds = (out.p[kAttrSow].gx - a.tmuvtx[0].sow * out.p[kAttrOow].gx * w) * w;
      double dt = (out.p[kAttrTow].gy - a.tmuvtx[0].tow * out.p[kAttrOow].gy * w) * w;
      double texels = std::max(std::fabs(ds) * out.tex->width, std::fabs(dt) * out.tex->height);
      out.bilinear = texels / 256.0 > 1.0 ? minify : magnify;
    }
  }
  bool opaque = a.a == 255.0f && b.a == 255.0f && c.a == 255.0f;
  out.fast = ChooseFastPath(*state, color16, opaque, out.tex);
  out.flat = IsFlatBoardTri(out);
  const BoardPlane &pr = out.p[kAttrR], &pg = out.p[kAttrG], &pb = out.p[kAttrB];
  out.grey = std::memcmp(&pr, &pg, sizeof pr) == 0 && std::memcmp(&pr, &pb, sizeof pr) == 0;
  int64_t fr = ClampColour(out.p[kAttrR].base), fg = ClampColour(out.p[kAttrG].base);
  int64_t fb = ClampColour(out.p[kAttrB].base), fa = ClampColour(out.p[kAttrA].base);
  out.flatAlpha = (int)fa;
  out.flatRgb = (uint32_t)((fr << 16) | (fg << 8) | fb);
  out.flatInverse = (uint64_t)(((255 - fa) << 32) | ((255 - fa) << 16) | (255 - fa));
  out.flatSource = (uint64_t)(((fr * fa + 128) << 32) | ((fg * fa + 128) << 16) | (fb * fa + 128));
  return true;
}

// ---- Clipping and the way in from the board calls ----

namespace {

const int kClipValues = 9;  // x, y, r, g, b, a, oow, sow, tow
struct ClipVertex {
  double v[kClipValues];
};

ClipVertex ToClip(const GrVertex& p) {
  return ClipVertex{{p.x, p.y, p.r, p.g, p.b, p.a, p.oow, p.tmuvtx[0].sow, p.tmuvtx[0].tow}};
}

GrVertex FromClip(const ClipVertex& c) {
  GrVertex p = {};
  p.x = (float)c.v[0], p.y = (float)c.v[1];
  p.r = (float)c.v[2], p.g = (float)c.v[3], p.b = (float)c.v[4], p.a = (float)c.v[5];
  p.oow = (float)c.v[6];
  p.tmuvtx[0].sow = (float)c.v[7], p.tmuvtx[0].tow = (float)c.v[8];
  return p;
}

// Keeps the part of the polygon where value(axis) * side <= limit * side.
int ClipPolygon(const ClipVertex* in, int n, ClipVertex* out, int axis, double limit, double side) {
  int m = 0;
  for (int i = 0; i < n; i++) {
    const ClipVertex &p = in[i], &q = in[(i + 1) % n];
    double dp = (p.v[axis] - limit) * side, dq = (q.v[axis] - limit) * side;
    if (dp <= 0) out[m++] = p;
    if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) {
      // The crossing is computed from the inner end, so both triangles that
      // share the edge get the same point.
      const ClipVertex &inner = dp < 0 ? p : q, &outer = dp < 0 ? q : p;
      double di = dp < 0 ? dp : dq, dout = dp < 0 ? dq : dp;
      double f = di / (di - dout);
      ClipVertex x;
      for (int k = 0; k < kClipValues; k++) x.v[k] = inner.v[k] + f * (outer.v[k] - inner.v[k]);
      x.v[axis] = limit;
      out[m++] = x;
    }
  }
  return m;
}

bool Finite(const GrVertex& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.oow);
}

void SubmitTri(const GrVertex& a, const GrVertex& b, const GrVertex& c) {
  QueueBoardTriangle(a, b, c, SnapshotBoardState());
}

// A triangle in drawn pixels.
void DrawScaledTriangle(const GrVertex& a, const GrVertex& b, const GrVertex& c) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  const GrVertex* v[3] = {&a, &b, &c};
  bool inGuard = true;
  for (const GrVertex* p : v)
    inGuard = inGuard && std::fabs(p->x) < kGuardPixels && std::fabs(p->y) < kGuardPixels;
  if (inGuard) {
    SubmitTri(a, b, c);
    return;
  }
  ClipVertex poly[2][8];
  int n = 3;
  for (int i = 0; i < 3; i++) poly[0][i] = ToClip(*v[i]);
  const BoardFrame& f = g_boardFrame;
  const double planes[4][3] = {{0, -kClipPixels, -1},
                               {0, f.width + kClipPixels, 1},
                               {1, -kClipPixels, -1},
                               {1, f.height + kClipPixels, 1}};
  int cur = 0;
  for (const auto& pl : planes) {
    n = ClipPolygon(poly[cur], n, poly[cur ^ 1], (int)pl[0], pl[1], pl[2]);
    cur ^= 1;
    if (n < 3) return;
  }
  GrVertex first = FromClip(poly[cur][0]);
  for (int i = 1; i + 1 < n; i++) SubmitTri(first, FromClip(poly[cur][i]), FromClip(poly[cur][i + 1]));
}

// A coordinate of the game's screen (`size` pixels across) on the grid
// (`grid` points across), rounded once to the nearest 1/16 point (ties to
// even, as the set-up rounds): v * grid is exact in a double and the
// quotient is rounded once; the sixteenths are then whole numbers in a
// float, which the set-up takes as they are. Beyond the guard band (or not
// finite) it is left unrounded, for the clipping.
float OnGrid(float v, int grid, int size) {
  double d = (double)v * grid / size;
  if (!(std::fabs(d) < kGuardPixels)) return (float)d;
  return (float)(std::nearbyint(d * 16.0) / 16.0);
}

// The game's vertex on the drawn grid. kept: at a whole multiple k of
// 640x480 it is v * k in floats, as the board always scaled, so that the
// pictures of --scale (and of a 640x480 window) stay the same to the pixel.
GrVertex OnGridVertex(const GrVertex& v) {
  const BoardFrame& f = g_boardFrame;
  GrVertex p = v;
  if (f.scale) {
    p.x = v.x * (float)f.scale;
    p.y = v.y * (float)f.scale;
  } else {
    p.x = OnGrid(v.x, f.width, 640);
    p.y = OnGrid(v.y, f.height, 480);
  }
  return p;
}

}  // namespace

void DrawBoardTriangle(const GrVertex* a, const GrVertex* b, const GrVertex* c) {
  if (g_boardFrame.scale == 1)
    DrawScaledTriangle(*a, *b, *c);
  else
    DrawScaledTriangle(OnGridVertex(*a), OnGridVertex(*b), OnGridVertex(*c));
}

// A line is a quad one of the game's pixels across, as the board drew it
// (on the grid: the scaled width): two triangles offset half that width
// either side, across the line's minor axis, with colour, alpha and depth
// running along it.
void DrawBoardLine(const GrVertex* v1, const GrVertex* v2) {
  const BoardFrame& f = g_boardFrame;
  GrVertex p = OnGridVertex(*v1), q = OnGridVertex(*v2);
  if (!Finite(p) || !Finite(q)) return;
  float dx = q.x - p.x, dy = q.y - p.y;
  if (dx == 0 && dy == 0) return;
  bool xMajor = std::fabs(dx) >= std::fabs(dy);
  float h = 0.5f * (float)(xMajor ? f.height / 480.0 : f.width / 640.0);
  GrVertex p0 = p, p1 = p, q0 = q, q1 = q;
  if (xMajor)
    p0.y -= h, p1.y += h, q0.y -= h, q1.y += h;
  else
    p0.x -= h, p1.x += h, q0.x -= h, q1.x += h;
  DrawScaledTriangle(p0, q0, q1);
  DrawScaledTriangle(q1, p1, p0);
}
