// Draws the game's icon, a block of 3 by 3 by 3 translucent coloured bricks
// seen from above one corner, on the game's own 3D board, and writes it as
// PNG files at the sizes asked for.
//
// Usage: make_icons OUTDIR NAME SIZE...
//   writes OUTDIR/SIZExSIZE/apps/NAME.png for each SIZE (1 to 512), the
//   layout of a hicolor icon theme.
//
// The block is drawn as the game draws its field: each brick's faces that
// look towards the eye, the farthest brick first, blended over what is
// behind. The board has no alpha channel, so the picture is drawn twice,
// on black and on white: where the two differ the background shows
// through, and by how much gives each pixel's opacity. The board draws at
// 2560 by 1920; the middle square of 1920 by 1920 is reduced to each size
// by averaging the area every icon pixel covers, which smooths the edges.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "board/board.h"

namespace {

const int kScale = 4;          // the board draws at 4 times 640 by 480
const int kSide = 480 * kScale;  // the square the icon is cut from
const int kBricks = 3;         // bricks along each edge of the block
const float kGap = 0.10f;      // between neighbouring bricks, of a brick's side
const float kOpacity = 200;    // of every brick, 0 to 255

// The first six of the game's brick colours, running diagonally through
// the block.
const float kColours[6][3] = {{192, 0, 0},   {0, 192, 0},   {0, 0, 192},
                              {192, 192, 0}, {0, 192, 192}, {192, 0, 192}};

struct Vec {
  float x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(Vec a) {
  float n = std::sqrt(Dot(a, a));
  return {a.x / n, a.y / n, a.z / n};
}

// The eye, on the diagonal above the block's corner that faces it, looking
// at the block's centre (the origin); y is up.
struct Camera {
  Vec eye, right, up, forward;
  float focal;  // pixels on the screen for one unit at distance 1
};

Camera MakeCamera(void) {
  Camera c;
  c.eye = {7.0f, 6.2f, 7.0f};
  c.forward = Unit(Vec{0, 0, 0} - c.eye);
  c.right = Unit(Cross(c.forward, Vec{0, 1, 0}));
  c.up = Cross(c.right, c.forward);
  c.focal = 0;
  return c;
}

// A point on the board's screen, in the game's 640 by 480 pixels from the
// lower left (the board scales them to what it draws), and its 1/w.
GrVertex Project(const Camera& c, Vec p) {
  Vec d = p - c.eye;
  float w = Dot(d, c.forward);
  GrVertex v = {};
  v.x = 640 / 2.0f + c.focal * Dot(d, c.right) / w;
  v.y = 480 / 2.0f + c.focal * Dot(d, c.up) / w;
  v.z = w;
  v.oow = v.ooz = 1.0f / w;
  return v;
}

// The focal length that makes the block, seen from the eye, fill the
// square with a small margin.
float FitFocal(Camera c) {
  c.focal = 1;
  float half = kBricks / 2.0f, reach = 0;
  for (int corner = 0; corner < 8; corner++) {
    Vec p = {corner & 1 ? half : -half, corner & 2 ? half : -half, corner & 4 ? half : -half};
    GrVertex v = Project(c, p);
    reach = std::max({reach, std::fabs(v.x - 640 / 2.0f), std::fabs(v.y - 480 / 2.0f)});
  }
  return 0.47f * 480 / reach;
}

// One brick: its low corner in bricks from the block's low corner.
void DrawBrick(const Camera& c, int bx, int by, int bz) {
  const float* colour = kColours[(bx + by + bz) % 6];
  float lo = -kBricks / 2.0f + kGap / 2;
  Vec low = {lo + bx, lo + by, lo + bz};
  float side = 1 - kGap;
  // Each face: its outward normal and its four corners in turn.
  struct Face {
    Vec normal;
    float shade;  // light on the face: the top brightest
    int corners[4];
  };
  static const Face kFaces[6] = {
      {{0, 1, 0}, 1.25f, {2, 3, 7, 6}},  {{0, -1, 0}, 0.5f, {0, 4, 5, 1}},
      {{1, 0, 0}, 0.85f, {1, 5, 7, 3}},  {{-1, 0, 0}, 0.85f, {0, 2, 6, 4}},
      {{0, 0, 1}, 0.65f, {4, 6, 7, 5}},  {{0, 0, -1}, 0.65f, {0, 1, 3, 2}},
  };
  for (const Face& f : kFaces) {
    Vec centre = {low.x + side / 2 + f.normal.x * side / 2, low.y + side / 2 + f.normal.y * side / 2,
                  low.z + side / 2 + f.normal.z * side / 2};
    if (Dot(f.normal, c.eye - centre) <= 0) continue;  // faces away from the eye
    GrVertex v[4];
    for (int k = 0; k < 4; k++) {
      int corner = f.corners[k];
      Vec p = {low.x + (corner & 1 ? side : 0), low.y + (corner & 2 ? side : 0),
               low.z + (corner & 4 ? side : 0)};
      v[k] = Project(c, p);
      v[k].r = std::min(255.0f, colour[0] * f.shade + 24);
      v[k].g = std::min(255.0f, colour[1] * f.shade + 24);
      v[k].b = std::min(255.0f, colour[2] * f.shade + 24);
      v[k].a = kOpacity;
    }
    guDrawTriangleWithClip(&v[0], &v[1], &v[2]);
    guDrawTriangleWithClip(&v[2], &v[3], &v[0]);
  }
}

// The block drawn over `background`; the middle square, top row first.
std::vector<uint32_t> DrawBlock(const Camera& c, GrColor_t background) {
  grBufferClear(background, 0, 0xFFFF);
  struct Brick {
    int x, y, z;
    float distance;
  };
  std::vector<Brick> bricks;
  for (int x = 0; x < kBricks; x++)
    for (int y = 0; y < kBricks; y++)
      for (int z = 0; z < kBricks; z++) {
        Vec centre = {x + 0.5f - kBricks / 2.0f, y + 0.5f - kBricks / 2.0f, z + 0.5f - kBricks / 2.0f};
        Vec d = centre - c.eye;
        bricks.push_back({x, y, z, Dot(d, d)});
      }
  std::sort(bricks.begin(), bricks.end(),
            [](const Brick& a, const Brick& b) { return a.distance > b.distance; });
  for (const Brick& b : bricks) DrawBrick(c, b.x, b.y, b.z);

  std::vector<uint32_t> frame, square((size_t)kSide * kSide);
  int width = 0, height = 0;
  BoardReadFront(frame, width, height);
  int left = (width - kSide) / 2;
  for (int y = 0; y < kSide; y++)
    std::copy_n(&frame[(size_t)y * width + left], kSide, &square[(size_t)y * kSide]);
  return square;
}

// Premultiplied colour and opacity, 0 to 1, of each pixel of the square.
struct Picture {
  int side = 0;
  std::vector<float> rgba;
};

Picture Unblend(const std::vector<uint32_t>& on_black, const std::vector<uint32_t>& on_white) {
  Picture p;
  p.side = kSide;
  p.rgba.resize(on_black.size() * 4);
  for (size_t i = 0; i < on_black.size(); i++) {
    float see_through = 0;
    for (int ch = 0; ch < 3; ch++) {
      int shift = 16 - 8 * ch;
      float black = (on_black[i] >> shift & 0xFF) / 255.0f;
      float white = (on_white[i] >> shift & 0xFF) / 255.0f;
      p.rgba[i * 4 + ch] = black;
      see_through += (white - black) / 3;
    }
    p.rgba[i * 4 + 3] = std::clamp(1 - see_through, 0.0f, 1.0f);
  }
  return p;
}

// How much of source pixel `from` + k lies in target pixel t of the same
// line (`ratio` source pixels to one target pixel): the weights of t.
std::vector<std::pair<int, float>> Coverage(int t, float ratio) {
  float start = t * ratio, end = start + ratio;
  std::vector<std::pair<int, float>> weights;
  for (int s = (int)start; s < end; s++) {
    float part = std::min(end, s + 1.0f) - std::max(start, (float)s);
    if (part > 0) weights.push_back({s, part / ratio});
  }
  return weights;
}

// The picture reduced to side by side pixels, straight RGBA bytes.
std::vector<png_byte> Reduce(const Picture& p, int side) {
  float ratio = (float)p.side / side;
  std::vector<png_byte> out((size_t)side * side * 4);
  for (int ty = 0; ty < side; ty++) {
    auto rows = Coverage(ty, ratio);
    for (int tx = 0; tx < side; tx++) {
      auto columns = Coverage(tx, ratio);
      float sum[4] = {0, 0, 0, 0};
      for (auto [sy, wy] : rows)
        for (auto [sx, wx] : columns)
          for (int ch = 0; ch < 4; ch++) sum[ch] += wy * wx * p.rgba[((size_t)sy * p.side + sx) * 4 + ch];
      png_byte* px = &out[((size_t)ty * side + tx) * 4];
      float alpha = sum[3];
      for (int ch = 0; ch < 3; ch++)
        px[ch] = (png_byte)std::lround(alpha > 0 ? std::min(1.0f, sum[ch] / alpha) * 255 : 0);
      px[3] = (png_byte)std::lround(alpha * 255);
    }
  }
  return out;
}

bool WriteIcon(const std::string& path, const std::vector<png_byte>& rgba, int side) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = side;
  image.height = side;
  image.format = PNG_FORMAT_RGBA;
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
  if (!ok) std::fprintf(stderr, "make_icons: cannot write %s: %s\n", path.c_str(), image.message);
  png_image_free(&image);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_icons OUTDIR NAME SIZE...\n");
    return 2;
  }
  std::vector<int> sizes;
  for (int i = 3; i < argc; i++) {
    int side = std::atoi(argv[i]);
    if (side < 1 || side > 512) {
      std::fprintf(stderr, "make_icons: bad size \"%s\" (1 to 512)\n", argv[i]);
      return 2;
    }
    sizes.push_back(side);
  }

  g_boardConfig.scale = kScale;
  g_boardConfig.threads = 0;
  grGlideInit();
  GrHwConfiguration hw;
  if (!grSstQueryHardware(&hw) ||
      !grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                    GR_ORIGIN_LOWER_LEFT, 2, 1)) {
    std::fprintf(stderr, "make_icons: the board did not open\n");
    return 1;
  }
  // The game's drawing state for its bricks: shaded colour, blended by the
  // iterated alpha, w-buffered; drawn straight into the shown buffer.
  grRenderBuffer(GR_BUFFER_FRONTBUFFER);
  grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
  grDepthBufferFunction(GR_CMP_LEQUAL);
  grDepthMask(FXTRUE);
  guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
  guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
  grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);

  Camera camera = MakeCamera();
  camera.focal = FitFocal(camera);
  std::vector<uint32_t> on_black = DrawBlock(camera, 0x000000);
  std::vector<uint32_t> on_white = DrawBlock(camera, 0xFFFFFF);
  grGlideShutdown();
  Picture picture = Unblend(on_black, on_white);

  for (int side : sizes) {
    std::string folder = std::string(argv[1]) + "/" + std::to_string(side) + "x" + std::to_string(side) + "/apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      std::fprintf(stderr, "make_icons: cannot make the folder %s: %s\n", folder.c_str(),
                   error.message().c_str());
      return 1;
    }
    if (!WriteIcon(folder + "/" + argv[2] + ".png", Reduce(picture, side), side)) return 1;
  }
  return 0;
}
