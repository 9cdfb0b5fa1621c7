// What our software board offers beyond the board library's own calls:
// its settings (chosen by options before grGlideInit), a view of the shown
// frame, and a recorder that captures the stream of board calls of a frame
// so that tests can check what the game sent and benchmarks can replay it.
#pragma once
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "board/glide.h"

struct BoardConfig {
  int boards = 1;        // what grSstQueryHardware reports; 0 makes it fail
  bool busy = false;     // grSstWinOpen fails (the frame buffer is taken)
  int scale = 1;         // the board draws at scale times 640 by 480 ...
  int width = 0, height = 0;  // ... or at width by height pixels when both are set
                              // (BoardSetDrawnSize), 1 to BOARD_MAX_SIZE each ...
  bool followDisplay = false;  // ... or else at the size the display asks for
                               // at the start of each frame (DisplayDrawSize)
  int samples = 1;       // --aa: samples * samples a pixel, averaged (1 to 4)
  bool color16 = false;  // RGB 565 colour buffer with 4x4 ordered dither
  int threads = 1;       // drawing threads; 0 picks one per core
  // A cell of the screen (16 rows by a 32nd of the width) whose drawing is
  // the same as when it was last drawn is left as it is. Off for the
  // benchmarks of the drawing itself.
  bool keepUnchangedBands = true;
};
extern BoardConfig g_boardConfig;

// The size the board draws the game's 640x480 screen at, in real pixels,
// set by hand (tests, benchmarks); the game's board follows the display
// instead, which asks for the rectangle the 3D picture takes in the window
// (the largest 4:3 one in the drawable area, or any other shape to stretch
// it). The game keeps drawing in 640x480; the board maps its
// vertices, lines, text and dither onto the pixels asked for. The size
// takes effect at the start of the next frame (the first drawing call after
// a swap): the frame being drawn is finished and shown at its size, and the
// render state, the textures and the shown picture are kept. The first
// frame at a new size reaches DisplayPresent at that size with no changed
// rectangles. 0 by 0 goes back to the display's size when the board
// follows the display, else to the scale's size (640 * scale by 480 *
// scale), which is also the size until this is called; g_boardConfig = {}
// forgets the size with the rest. Sizes are clamped to 1..BOARD_MAX_SIZE.
// Also before grSstWinOpen: the board then opens at that size.
#define BOARD_MAX_SIZE 8192
void BoardSetDrawnSize(int width, int height);
// The size the next frame is drawn at (the one asked for, clamped).
void BoardDrawnSize(int& width, int& height);

// The frame last shown by grBufferSwap (or the front buffer when drawing
// goes there), converted to 0x00RRGGBB with the top row first, at the drawn
// size (with samples, their means: the picture as shown). False when the
// board was never opened.
bool BoardReadFront(std::vector<uint32_t>& pixels, int& width, int& height);

// Draws everything queued so far and returns when it is drawn (the board
// draws its queue by itself only when the drawing can be seen: at the swap
// and when the buffers are read).
void BoardFinish(void);

// How many of the board's drawing threads (the calling one among them) drew
// part of a frame since they last started: up to the threads asked for,
// fewer when every frame was too little work to share out.
int BoardThreadsThatDrew(void);

// How a recorded call keeps each argument: values as they are, vertices by
// value, the texels of a download as 16-bit words (filled by the download,
// which knows how many there are), and nothing of the window, the hardware
// record or the compression table.
struct BoardNotKept {};
template <class T> struct BoardKeptOf { using type = T; };
template <> struct BoardKeptOf<const GrVertex*> { using type = GrVertex; };
template <> struct BoardKeptOf<const void*> { using type = std::vector<uint16_t>; };
template <> struct BoardKeptOf<void*> { using type = BoardNotKept; };
template <> struct BoardKeptOf<GrHwConfiguration*> { using type = BoardNotKept; };
template <> struct BoardKeptOf<const GuNccTable*> { using type = BoardNotKept; };
template <class T> using BoardKept = typename BoardKeptOf<T>::type;
// Of the results, the handle a texture allocation answers is kept (the
// replay maps the recording's handles to its own); the yes-or-no answers
// are not.
template <class R> using BoardKeptResult =
    std::conditional_t<std::is_same_v<R, GrMipMapId_t>, GrMipMapId_t, BoardNotKept>;

template <class T> BoardKept<T> BoardKeep(T value) {
  if constexpr (std::is_same_v<T, const GrVertex*>) return *value;
  else if constexpr (std::is_pointer_v<T>) return {};
  else return value;
}

// The records of the calls gathered into one variant, one call at a time.
template <class... R> struct BoardRecordList {
  template <class Next> using Add = BoardRecordList<R..., Next>;
  using Variant = std::variant<R...>;
};

// One recorded board call: a record of the call's own type (BoardCall::Name
// of board/calls.def) with its arguments under their names, as kept, and its
// result. `call` is the call itself; a replay passes over the calls that are
// not `replayed`.
struct BoardCall {
  enum Kind {
#define BOARD_CALL(Name, Result, Function, ...) k##Name,
#include "board/calls.def"
  };
#define BOARD_RECORD(Name, Result, Function, Replayed, ...)                            \
  struct Name {                                                                        \
    BOARD_EACH(BOARD_FIELD, __VA_ARGS__)                                               \
    [[no_unique_address]] BoardKeptResult<Result> result{};                            \
    static constexpr bool replayed = Replayed;                                         \
    static constexpr auto call = &::Function;                                          \
    auto Arguments() const { return std::tie(BOARD_COMMAS(BOARD_NAME, __VA_ARGS__)); } \
  };
#define BOARD_CALL(Name, Result, Function, ...) \
  BOARD_RECORD(Name, Result, Function, true, __VA_ARGS__)
#define BOARD_DEVICE_CALL(Name, Result, Function, ...) \
  BOARD_RECORD(Name, Result, Function, false, __VA_ARGS__)
#include "board/calls.def"
#undef BOARD_RECORD

  // In the order of the kinds.
#define BOARD_CALL(Name, Result, Function, ...) ::Add<Name>
  using Record = BoardRecordList<>
#include "board/calls.def"
      ::Variant;

  Record record;

  Kind kind() const { return (Kind)record.index(); }
  template <class R> const R& Get() const { return std::get<R>(record); }
};

// While a recorder is set, every call above is appended to it (and still
// drawn). Pass nullptr to stop.
void BoardSetRecorder(std::vector<BoardCall>* out);
// Sends recorded calls to the board again, in order. Texture handles are
// mapped from the recording's to the ones this board hands out, for as long
// as the textures live (so a recording of the start-up and one of a frame
// can be replayed one after the other). The calls
// that open and shut the device are not replayed: the caller opens it.
void BoardReplay(const std::vector<BoardCall>& calls);
