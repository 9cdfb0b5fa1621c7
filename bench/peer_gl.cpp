// The recorded board calls drawn by OpenGL on Mesa's llvmpipe, offscreen
// through EGL (see peer_gl.h for the state it reproduces).
#include "bench/peer_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>

#include "board/internal.h"

namespace {

struct PeerVertex {
  float x, y;        // screen pixels of the 640 by 480 screen
  float r, g, b, a;  // 0..255
  float oow, sow, tow;
};

// The board's render state as the calls set it; OpenGL gets it at each draw.
// The combines are the board's own record, starting as the board starts.
struct PeerState {
  BoardCombine color = BoardState{}.color, alpha = BoardState{}.alpha;
  int texRgbZero = 0, texAlphaZero = 0;
  int alphaTest = GR_CMP_ALWAYS;
  int depthMode = GR_DEPTHBUFFER_DISABLE, depthFunc = GR_CMP_LESS;
  bool depthMask = false;
  int blend[4] = {GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO};
  GLuint texture = 0;
};

// A texture of the recording: ours, and the size and format it was
// allocated with (its download brings only the texels).
struct PeerTexture {
  GLuint id = 0;
  int width = 0, height = 0, format = 0;
};

struct PeerGl {
  bool open = false;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  int scale = 1, width = 0, height = 0;
  float depthScale = 1.0f;  // 1/w times this is the stored depth, 0..1
  GLuint framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
  GLuint vertexArray = 0, vertexBuffer = 0;
  std::map<std::string, GLuint> programs;  // fragment preamble -> program
  std::string renderer;
  PeerState state;
  std::map<GrMipMapId_t, PeerTexture> textures;  // recorded handle -> ours
  std::vector<PeerVertex> batch;
  GLenum batchMode = GL_TRIANGLES;
  bool keep = false;
  std::vector<uint32_t> kept;  // top row first
};
PeerGl g_peer;

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 pos;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec3 tex;  // 1/w, s/w, t/w
uniform float depthScale;
noperspective out vec4 vColour;
noperspective out vec3 vTex;
void main() {
  vColour = colour;
  vTex = tex;
  // The screen maps onto clip space as is; the depth is 1/w scaled to 0..1
  // (clip control is zero to one), so it is iterated linearly across the
  // screen just as the board iterates 1/w.
  gl_Position = vec4(pos.x / 320.0 - 1.0, pos.y / 240.0 - 1.0, tex.x * depthScale, 1.0);
}
)";

// The board's combine, channel by channel: function zero, local, local
// alpha or other scaled by a factor (zero, local, one), optionally inverted;
// the constant colour is opaque white. Each state the calls set gets a
// program of its own with the state as constants (see ProgramOfState), as
// a port would have one shader per drawing state: the game's two states
// compile to straight code, with no discard that would keep llvmpipe from
// testing depth before shading.
const char* kFragmentShader = R"(
noperspective in vec4 vColour;
noperspective in vec3 vTex;
uniform sampler2D texture0;
out vec4 fragColour;
const int colorCombine[5] = int[5](COLOR_COMBINE);  // function, factor, local, other, invert
const int alphaCombine[5] = int[5](ALPHA_COMBINE);

float Combine(const int c[5], float local, float localAlpha, float other) {
  float v;
  if (c[0] == 0) v = 0.0;
  else if (c[0] == 1) v = local;
  else if (c[0] == 2) v = localAlpha;
  else v = other * (c[1] == 8 ? 1.0 : c[1] == 1 ? local : 0.0);
  return c[4] != 0 ? 1.0 - v : v;
}

float Pick(int other, float iterated, float texel) {
  return other == 0 ? iterated : other == 1 ? texel : 1.0;
}

void main() {
  vec4 it = clamp(vColour / 255.0, 0.0, 1.0);
  vec4 tx = vec4(1.0);
#if USE_TEXTURE
  tx = texture(texture0, vTex.yz / (vTex.x * 256.0));
#endif
#if TEX_RGB_ZERO
  tx.rgb = vec3(0.0);
#endif
#if TEX_ALPHA_ZERO
  tx.a = 0.0;
#endif
  float localA = alphaCombine[2] == 0 ? it.a : 1.0;
  float a = Combine(alphaCombine, localA, localA, Pick(alphaCombine[3], it.a, tx.a));
  // The alpha test against the reference 0; GR_CMP_ALWAYS (7) has none.
#if ALPHA_TEST == 0
  discard;
#elif ALPHA_TEST == 1
  if (!(a < 0.0)) discard;
#elif ALPHA_TEST == 2
  if (!(a == 0.0)) discard;
#elif ALPHA_TEST == 3
  if (!(a <= 0.0)) discard;
#elif ALPHA_TEST == 4
  if (!(a > 0.0)) discard;
#elif ALPHA_TEST == 5
  if (!(a != 0.0)) discard;
#endif
  float colourLocalA = colorCombine[2] == 0 ? it.a : 1.0;
  vec3 rgb;
  for (int k = 0; k < 3; k++) {
    float local = colorCombine[2] == 0 ? it[k] : 1.0;
    rgb[k] = Combine(colorCombine, local, colourLocalA, Pick(colorCombine[3], it[k], tx[k]));
  }
  fragColour = vec4(rgb, a);
}
)";

GLuint CompileShader(GLenum kind, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = "";
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// A texture is sampled only when a combine reads it and one is chosen.
bool DrawsTexture(const PeerState& s) {
  bool reads = (s.color.function == GR_COMBINE_FUNCTION_SCALE_OTHER &&
                s.color.other == GR_COMBINE_OTHER_TEXTURE) ||
               (s.alpha.function == GR_COMBINE_FUNCTION_SCALE_OTHER &&
                s.alpha.other == GR_COMBINE_OTHER_TEXTURE);
  return reads && s.texture != 0;
}

// Drawing and clearing write depth only while the depth buffer is on.
bool WritesDepth(const PeerState& s) {
  return s.depthMask && s.depthMode != GR_DEPTHBUFFER_DISABLE;
}

// The preamble that makes the fragment shader the one of this state.
std::string DefinesOfState(const PeerState& s) {
  auto list = [](const BoardCombine& c) {
    return std::to_string(c.function) + "," + std::to_string(c.factor) + "," +
           std::to_string(c.local) + "," + std::to_string(c.other) + "," +
           std::to_string(c.invert);
  };
  return "#version 330 core\n#define COLOR_COMBINE " + list(s.color) +
         "\n#define ALPHA_COMBINE " + list(s.alpha) + "\n#define USE_TEXTURE " +
         std::to_string(DrawsTexture(s)) +
         "\n#define TEX_RGB_ZERO " + std::to_string(s.texRgbZero) +
         "\n#define TEX_ALPHA_ZERO " + std::to_string(s.texAlphaZero) +
         "\n#define ALPHA_TEST " + std::to_string(s.alphaTest) + "\n";
}

// The program of the current state, built on first use; 0 when it fails.
GLuint ProgramOfState(const PeerState& s) {
  PeerGl& p = g_peer;
  std::string defines = DefinesOfState(s);
  auto it = p.programs.find(defines);
  if (it != p.programs.end()) return it->second;
  std::string error;
  GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader, error);
  GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, defines + kFragmentShader, error) : 0;
  GLuint program = 0;
  if (fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = "";
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      error = std::string("shader link: ") + log;
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!program) {
    std::fprintf(stderr, "peer_gl: %s\n", error.c_str());
  } else {
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "texture0"), 0);
    glUniform1f(glGetUniformLocation(program, "depthScale"), p.depthScale);
  }
  p.programs[defines] = program;
  return program;
}

bool BuildTarget(std::string& error) {
  PeerGl& p = g_peer;
  glGenFramebuffers(1, &p.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
  glGenRenderbuffers(1, &p.colorBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, p.colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, p.width, p.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, p.colorBuffer);
  glGenRenderbuffers(1, &p.depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, p.depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, p.width, p.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, p.depthBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen frame buffer is incomplete";
    return false;
  }
  glViewport(0, 0, p.width, p.height);
  glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  glEnable(GL_DEPTH_CLAMP);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glLineWidth((float)p.scale);

  glGenVertexArrays(1, &p.vertexArray);
  glBindVertexArray(p.vertexArray);
  glGenBuffers(1, &p.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, p.vertexBuffer);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(PeerVertex), (void*)0);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(PeerVertex),
                        (void*)offsetof(PeerVertex, r));
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(PeerVertex),
                        (void*)offsetof(PeerVertex, oow));
  return true;
}

GLenum GlBlend(int f) {
  switch (f) {
    case GR_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case GR_BLEND_ONE: return GL_ONE;
    case GR_BLEND_ONE_MINUS_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    default: return GL_ZERO;
  }
}

// The board compares w; the depth buffer holds 1/w, so each compare turns
// round ("w less" is "1/w greater").
GLenum GlDepthFunc(int f) {
  switch (f) {
    case GR_CMP_NEVER: return GL_NEVER;
    case GR_CMP_LESS: return GL_GREATER;
    case GR_CMP_EQUAL: return GL_EQUAL;
    case GR_CMP_LEQUAL: return GL_GEQUAL;
    case GR_CMP_GREATER: return GL_LESS;
    case GR_CMP_NOTEQUAL: return GL_NOTEQUAL;
    case GR_CMP_GEQUAL: return GL_LEQUAL;
    default: return GL_ALWAYS;
  }
}

void ApplyState(void) {
  PeerGl& p = g_peer;
  const PeerState& s = p.state;
  glUseProgram(ProgramOfState(s));
  glBindTexture(GL_TEXTURE_2D, DrawsTexture(s) ? s.texture : 0);
  glBlendFuncSeparate(GlBlend(s.blend[0]), GlBlend(s.blend[1]), GlBlend(s.blend[2]),
                      GlBlend(s.blend[3]));
  if (s.depthMode == GR_DEPTHBUFFER_DISABLE) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GlDepthFunc(s.depthFunc));
  }
  glDepthMask(WritesDepth(s));
}

// Sends the batched triangles or lines with the state they were made in.
void FlushBatch(void) {
  PeerGl& p = g_peer;
  if (p.batch.empty()) return;
  ApplyState();
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(p.batch.size() * sizeof(PeerVertex)),
               p.batch.data(), GL_STREAM_DRAW);
  glDrawArrays(p.batchMode, 0, (GLsizei)p.batch.size());
  p.batch.clear();
}

void AddVertices(GLenum mode, std::initializer_list<const GrVertex*> vertices) {
  PeerGl& p = g_peer;
  if (p.batchMode != mode) FlushBatch();
  p.batchMode = mode;
  for (const GrVertex* v : vertices)
    p.batch.push_back(PeerVertex{v->x, v->y, v->r, v->g, v->b, v->a, v->oow,
                                 v->tmuvtx[0].sow, v->tmuvtx[0].tow});
}

// The clear value of the board's 16-bit w format (4 bits of exponent over
// 12 of mantissa; 0xFFFF lies beyond every drawn point) as a stored 1/w.
float DepthOfClear(uint16_t depth) {
  if (depth == 0xFFFF) return 0.0f;
  double w = (1.0 + (depth & 0xFFF) / 4096.0) * std::ldexp(1.0, depth >> 12);
  return (float)std::min(1.0, g_peer.depthScale / w);
}

void ClearTarget(uint32_t color, uint16_t depth) {
  PeerGl& p = g_peer;
  glClearColor(((color >> 16) & 255) / 255.0f, ((color >> 8) & 255) / 255.0f,
               (color & 255) / 255.0f, 0.0f);
  glClearDepth(DepthOfClear(depth));
  bool clearDepth = WritesDepth(p.state);
  glDepthMask(clearDepth);
  glClear(GL_COLOR_BUFFER_BIT | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
}

void AllocateTexture(const BoardCall::TexAllocate& r) {
  PeerGl& p = g_peer;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                  r.s_clamp_mode == GR_TEXTURECLAMP_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                  r.t_clamp_mode == GR_TEXTURECLAMP_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  r.minfilter_mode == GR_TEXTUREFILTER_BILINEAR ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                  r.magfilter_mode == GR_TEXTUREFILTER_BILINEAR ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  p.textures[r.result] = PeerTexture{id, r.width, r.height, r.fmt};
}

// The board's 16-bit texel formats in OpenGL's packed types: ARGB 1555 and
// ARGB 4444 are BGRA in reversed packing, RGB 565 is RGB.
void DownloadTexture(const BoardCall::TexDownload& r) {
  PeerGl& p = g_peer;
  const std::vector<uint16_t>& texels = r.src;
  auto it = p.textures.find(r.mmid);
  if (it == p.textures.end() || texels.empty()) return;
  const PeerTexture& t = it->second;
  int width = t.width, height = t.height, format = t.format;
  if ((size_t)width * height != texels.size()) return;
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  if (format == GR_TEXFMT_RGB_565)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, width, height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                 texels.data());
  else if (format == GR_TEXFMT_ARGB_4444)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA4, width, height, 0, GL_BGRA,
                 GL_UNSIGNED_SHORT_4_4_4_4_REV, texels.data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, width, height, 0, GL_BGRA,
                 GL_UNSIGNED_SHORT_1_5_5_5_REV, texels.data());
}

void ReadFrame(void) {
  PeerGl& p = g_peer;
  std::vector<uint32_t> rows((size_t)p.width * p.height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, p.width, p.height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  p.kept.resize(rows.size());
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++)
      p.kept[(size_t)y * p.width + x] = rows[(size_t)(p.height - 1 - y) * p.width + x] & 0xFFFFFF;
}

// A recorded grColorCombine or grAlphaCombine as the board keeps it.
template <class R> BoardCombine CombineOf(const R& r) {
  return BoardCombine{r.function, r.factor, r.local, r.other, r.invert != 0};
}

// Each call as OpenGL is sent it: one overload a call of the board's list,
// so that a call added to the list is not passed over unseen.
struct PeerCall {
  PeerGl& p = g_peer;
  PeerState& s = g_peer.state;
  void operator()(const BoardCall::Triangle& r) { AddVertices(GL_TRIANGLES, {&r.a, &r.b, &r.c}); }
  void operator()(const BoardCall::Line& r) { AddVertices(GL_LINES, {&r.v1, &r.v2}); }
  void operator()(const BoardCall::BufferClear& r) { ClearTarget(r.color, r.depth); }
  void operator()(const BoardCall::BufferSwap&) {
    if (p.keep)
      ReadFrame();
    else
      glFinish();
  }
  void operator()(const BoardCall::DepthBufferMode& r) { s.depthMode = r.mode; }
  void operator()(const BoardCall::DepthBufferFunction& r) { s.depthFunc = r.fnc; }
  void operator()(const BoardCall::DepthMask& r) { s.depthMask = r.enable != 0; }
  void operator()(const BoardCall::AlphaBlendFunction& r) {
    int blend[4] = {r.rgb_sf, r.rgb_df, r.alpha_sf, r.alpha_df};
    std::copy(blend, blend + 4, s.blend);
  }
  void operator()(const BoardCall::AlphaTestFunction& r) { s.alphaTest = r.fnc; }
  // The library's shorthand settings, expanded as the board expands them.
  void operator()(const BoardCall::AlphaSource& r) { ExpandAlphaSource(r.mode, s.alpha); }
  void operator()(const BoardCall::ColorCombineFunction& r) {
    ExpandColorCombineFunction(r.fnc, s.color);
  }
  void operator()(const BoardCall::ColorCombine& r) { s.color = CombineOf(r); }
  void operator()(const BoardCall::AlphaCombine& r) { s.alpha = CombineOf(r); }
  void operator()(const BoardCall::TexCombine& r) {
    s.texRgbZero = r.rgb_function == GR_COMBINE_FUNCTION_ZERO;
    s.texAlphaZero = r.alpha_function == GR_COMBINE_FUNCTION_ZERO;
  }
  void operator()(const BoardCall::TexSource& r) {
    auto it = p.textures.find(r.mmid);
    s.texture = it == p.textures.end() ? 0 : it->second.id;
  }
  void operator()(const BoardCall::TexAllocate& r) { AllocateTexture(r); }
  void operator()(const BoardCall::TexDownload& r) { DownloadTexture(r); }
  // One offscreen buffer stands for both: the game draws to the back
  // buffer and reads nothing back. Idle waits are the swap's.
  void operator()(const BoardCall::RenderBuffer&) {}
  void operator()(const BoardCall::SstIdle&) {}
  // The device's life is the peer's own (OpenPeerGl, ClosePeerGl).
  template <class R>
    requires(!R::replayed)
  void operator()(const R&) {}
};

}  // namespace

bool OpenPeerGl(int scale, int threads, float max_oow, std::string& error) {
  PeerGl& p = g_peer;
  if (p.open) ClosePeerGl();
  // llvmpipe, explicitly: no hardware driver is tried, and the rasteriser
  // gets the asked number of threads (read when the display opens).
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  if (threads > 0)
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
  else
    unsetenv("LP_NUM_THREADS");
  auto getPlatformDisplay =
      (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
  if (!getPlatformDisplay) {
    error = "EGL has no eglGetPlatformDisplayEXT";
    return false;
  }
  p.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (p.display == EGL_NO_DISPLAY || !eglInitialize(p.display, &major, &minor)) {
    error = "no surfaceless EGL display (is libegl-mesa0 installed?)";
    return false;
  }
  eglBindAPI(EGL_OPENGL_API);
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  if (!eglChooseConfig(p.display, configAttribs, &config, 1, &count) || count < 1) {
    error = "no EGL configuration for desktop OpenGL";
    ClosePeerGl();
    return false;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  p.context = eglCreateContext(p.display, config, EGL_NO_CONTEXT, contextAttribs);
  if (p.context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(p.display, EGL_NO_SURFACE, EGL_NO_SURFACE, p.context)) {
    error = "no OpenGL 4.5 context without a surface";
    ClosePeerGl();
    return false;
  }
  p.open = true;
  const char* name = (const char*)glGetString(GL_RENDERER);
  p.renderer = name ? name : "";
  if (p.renderer.find("llvmpipe") == std::string::npos) {
    error = "OpenGL runs on " + p.renderer + ", not on llvmpipe";
    ClosePeerGl();
    return false;
  }
  p.scale = std::clamp(scale, 1, 4);
  p.width = 640 * p.scale;
  p.height = 480 * p.scale;
  p.depthScale = 1.0f / std::max(1.0f, max_oow);
  p.state = PeerState{};
  if (!BuildTarget(error)) {
    ClosePeerGl();
    return false;
  }
  return true;
}

void ClosePeerGl(void) {
  PeerGl& p = g_peer;
  if (p.display != EGL_NO_DISPLAY) {
    if (p.context != EGL_NO_CONTEXT) {
      eglMakeCurrent(p.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(p.display, p.context);
    }
    eglTerminate(p.display);
    eglReleaseThread();
  }
  g_peer = PeerGl{};
}

const char* PeerGlRenderer(void) { return g_peer.renderer.c_str(); }

void KeepPeerGlFrames(bool keep) { g_peer.keep = keep; }

bool ReadPeerGlFrame(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (g_peer.kept.empty()) return false;
  pixels = g_peer.kept;
  width = g_peer.width;
  height = g_peer.height;
  return true;
}

float MaxOowOfCalls(const std::vector<BoardCall>& calls) {
  float m = 1.0f;
  auto see = [&m](const GrVertex& v) {
    if (std::isfinite(v.oow)) m = std::max(m, v.oow);
  };
  for (const BoardCall& c : calls) {
    if (c.kind() == BoardCall::kTriangle) {
      const BoardCall::Triangle& t = c.Get<BoardCall::Triangle>();
      see(t.a), see(t.b), see(t.c);
    } else if (c.kind() == BoardCall::kLine) {
      const BoardCall::Line& l = c.Get<BoardCall::Line>();
      see(l.v1), see(l.v2);
    }
  }
  return m;
}

void ReplayPeerGl(const std::vector<BoardCall>& calls) {
  if (!g_peer.open) return;
  for (const BoardCall& c : calls) {
    // Every call but drawing ends the batch of the state it was made in.
    if (c.kind() != BoardCall::kTriangle && c.kind() != BoardCall::kLine) FlushBatch();
    std::visit(PeerCall{}, c.record);
  }
  FlushBatch();
}
