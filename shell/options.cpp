// The command-line options.
#include "shell/options.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "board/board.h"
#include "events/tape.h"
#include "events/whole_number.h"
#include "files/file_identity.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "files/printable.h"
#include "host/clock.h"
#include "host/dinput.h"
#include "host/host.h"
#include "render/text3d.h"
#include "settings/settings.h"
#include "settings/write_whole.h"
#include "shell/trace.h"

GameOptions g_options;

namespace {
const char kUsage[] =
    "Usage: quibbletronix [OPTION]...\n"
    "A 3D ball-and-paddle game: steer the paddle with the mouse, clear the bricks.\n"
    "\n"
    "  --data DIR          read the pictures from DIR\n"
    "  --size WxH          first size of the window's client area (default 640x480)\n"
    "  --headless          run without a window system (input only from --input)\n"
    "  --frames N          close the window after the Nth pass of the frame loop\n"
    "  --seed N            seed the random generator with N instead of the time\n"
    "  --frame-ms N        a virtual clock that advances exactly N ms each frame\n"
    "  --input FILE        scripted input, one event a line, or a demo (see README.md)\n"
    "  --record FILE       write a demo of the run to FILE (replay it with --input)\n"
    "  --trace FILE        write one line of game state per frame to FILE\n"
    "  --screenshot FILE   write the last shown frame as a PNG at exit\n"
    "  --audio-out FILE    write the run's sound as a WAV file at exit\n"
    "  --boards N          the 3D board layer reports N boards (0 to 4; 0 fails)\n"
    "  --board-busy        the 3D board cannot be opened\n"
    "  --fit MODE          place the 3D display in the window: aspect (the largest 4:3\n"
    "                      rectangle, the default), integer (the largest whole multiple\n"
    "                      of 640x480) or stretch (the whole window)\n"
    "  --scale N           draw the 3D display at N times 640x480 (1 to 4), not at the\n"
    "                      window's own size\n"
    "  --aa N              smooth edges: N by N samples a pixel (2 to 4)\n"
    "  --color16           draw in 16-bit colour with dithering\n"
    "  --volume N          the sound's volume, 0 (silent) to 100\n"
    "  --full-screen       start in full screen (Alt+Enter switches back and forth)\n"
    "  --frame-stats       at exit, print how steady the frames came in the window\n"
    "  --redraw-all        draw every pixel of every frame, also those drawn the same before\n"
    "  --threads N         drawing threads (0: one per core)\n"
    "  --mouse-fail STEP   make step STEP (1 to 7) of the mouse set-up fail\n"
    "  --config FILE       read the settings from FILE instead of the per-user file\n"
    "  --no-config         read no settings file and write none\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Settings are read from $XDG_CONFIG_HOME/quibbletronix/settings.ini\n"
    "(~/.config/quibbletronix/settings.ini); options win over them.\n";

bool ParseSize(const char* text, int& width, int& height) {
  const char* x = text ? std::strchr(text, 'x') : nullptr;
  if (!x) return false;
  long long w, h;
  std::string first(text, static_cast<size_t>(x - text));
  if (!ParseWholeNumber(first.c_str(), 160, 8192, w) || !ParseWholeNumber(x + 1, 120, 8192, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The game's own data (its pictures and the window's icon): beside the
// program (a build's data/, an install's share folder, the Debian package's
// share/games folder), else the folders the build and the install were made
// for.
std::string GameDataFolder(void) {
  std::string program = ProgramFolder();
  const std::string candidates[] = {program + "/data", program + "/../share/quibbletronix",
                                    program + "/../share/games/quibbletronix",
                                    QTX_BUILD_DATA_DIR};
  for (const std::string& candidate : candidates) {
    std::error_code error;
    std::string folder = std::filesystem::canonical(candidate, error).string();
    if (!error && IsFile(folder + "/0.pcx")) return folder;
  }
  return QTX_INSTALL_DATA_DIR;
}

// The pictures: --data DIR, else the working directory when it holds them,
// else the game's own.
void ChoosePictureFolder(const std::string& given, const std::string& own) {
  std::string folder = given;
  if (folder.empty() && !IsFile("0.pcx")) folder = own;
  std::snprintf(DataDir, sizeof DataDir, "%s", folder.c_str());
}

// The settings file of this run, as it was read; none with --no-config.
bool g_settingsUsed = false;
settings::File g_settingsFile;

// Finds the settings file the options name: --config FILE, none after
// --no-config, else the per-user one. Read before the other options, which
// win over it.
void ReadSettings(int argc, char** argv) {
  std::string path = settings::DefaultPath();
  bool named = false, none = false;
  for (int i = 1; i < argc; i++) {
    const std::string option = argv[i];
    if (option == "--no-config") none = true;
    if (option == "--config" && i + 1 < argc) path = argv[++i];
    if (option.rfind("--config=", 0) == 0) path = option.substr(sizeof "--config=" - 1);
    named = named || option.rfind("--config", 0) == 0;
  }
  g_settingsFile = settings::File();
  g_settingsUsed = !none && !path.empty();
  if (!g_settingsUsed) return;
  g_settingsFile = settings::Read(path, named);
  const settings::Values& values = g_settingsFile.values;
  g_platformConfig.client_width = values.window_width;
  g_platformConfig.client_height = values.window_height;
  g_platformConfig.window_placed = values.window_placed;
  g_platformConfig.window_x = values.window_x;
  g_platformConfig.window_y = values.window_y;
  g_platformConfig.full_screen = values.full_screen;
  g_platformConfig.mouse_sensitivity = values.mouse_sensitivity;
  g_platformConfig.mouse_invert_y = values.mouse_invert_y;
  g_platformConfig.pad_dead_zone = values.pad_dead_zone;
  g_platformConfig.pad_speed = values.pad_speed;
  g_boardConfig.scale = values.scale;
  // A scale of 2 to 4 fixes the size, as --scale does; 1, the default,
  // leaves the 3D display at the window's own size.
  if (values.scale > 1) g_boardConfig.followDisplay = false;
  g_boardConfig.color16 = values.color16;
  g_boardConfig.threads = values.threads;
  ParseFitMode(values.fit, g_platformConfig.fit);  // the file's reader took only the three
  g_boardConfig.samples = values.aa > 1 ? values.aa : 1;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "quibbletronix: %s (try --help)\n", message.c_str());
  return 2;
}

// Text from the command line as a message shows it.
std::string Quoted(const std::string& text) { return "\"" + files::Printable(text) + "\""; }

// An output of the run, checked before anything is opened.
struct Output {
  const char* option;
  const std::string& path;
  const char* what;  // "the trace file": checked for writing now; null: written at exit
};

// The first output that names one of the run's inputs or an output before
// it, as a message naming both; empty when there is none. Two outputs may
// share a device such as /dev/null, where nothing is lost.
std::string FindFileClash(const std::string& input_file, const std::vector<Output>& outputs) {
  struct Named {
    std::string label;
    files::FileIdentity id;
    bool output;
  };
  // The run's inputs: the pictures, the scripted input and the settings
  // file (also an output at the end, made when it is not there yet).
  std::vector<Named> named;
  if (g_settingsUsed) {
    named.push_back({"the settings file " + Quoted(g_settingsFile.path),
                     files::IdentifyFile(g_settingsFile.path), false});
  }
  for (int slot = 0; slot < kCharSlots; slot++) {
    const char* picture = CharPicturePath(slot);
    named.push_back({"the picture " + Quoted(picture), files::IdentifyFile(picture), false});
  }
  if (!input_file.empty()) {
    named.push_back({"--input " + Quoted(input_file), files::IdentifyFile(input_file), false});
  }
  for (const Output& out : outputs) {
    if (out.path.empty()) continue;
    Named file = {std::string(out.option) + " " + Quoted(out.path), files::IdentifyFile(out.path),
                  true};
    for (const Named& other : named) {
      if (files::SameFile(file.id, other.id) && !(other.output && file.id.character_device)) {
        return file.label + " names the same file as " + other.label;
      }
    }
    named.push_back(file);
  }
  return "";
}

// The scripted input or demo: a regular file only (a FIFO or a device is
// refused, not waited on or read without end), and of a bounded size, far
// above a demo of hours of play (some 10 MB an hour).
bool LoadInputFile(const std::string& path, std::string& error) {
  const size_t kLargestScript = 256u << 20;
  std::string text, why;
  if (!files::ReadInputFile(path, kLargestScript, text, why)) {
    error = "cannot read the input file " + Quoted(path) + ": " + why;
    return false;
  }
  // The reason of a bad line quotes the line's words: shown bounded and
  // printable.
  if (!InputTape().Load(text, path, error)) {
    error = files::Printable(error, 400);
    return false;
  }
  return true;
}

}  // namespace

int ParseOptions(int argc, char** argv) {
  g_options = GameOptions();
  g_platformConfig = PlatformConfig();
  g_boardConfig = BoardConfig();
  g_boardConfig.followDisplay = true;  // the window's own size, unless --scale
  g_mouseFailStep = 0;
  qrt::SetVirtualClock(-1);
  InputTape().StopRecording();
  ReadSettings(argc, argv);
  g_options.volume = g_settingsFile.values.volume;  // the defaults' without a file
  std::string data_dir, trace_file, input_file, record_file;
  bool config_given = false, no_config = false;

  for (int i = 1; i < argc; i++) {
    std::string option = argv[i];
    const char* value = nullptr;
    size_t equals = option.find('=');
    if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = argv[i] + equals + 1;
      option.resize(equals);
    }
    auto take_value = [&]() -> const char* {
      if (!value && i + 1 < argc) value = argv[++i];
      return value;
    };
    auto bad_value = [&]() {
      return Fail("bad value for " + files::Printable(option) + ": " + Quoted(value ? value : ""));
    };
    auto number = [&](long long min, long long max, long long& out) {
      return take_value() && ParseWholeNumber(value, min, max, out);
    };
    long long n = 0;
    bool flag = option == "--help" || option == "--version" || option == "--headless" ||
                option == "--board-busy" || option == "--color16" || option == "--redraw-all" ||
                option == "--full-screen" || option == "--frame-stats" || option == "--no-config";
    if (flag && value) return Fail(option + " takes no value");

    if (option == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (option == "--version") {
      std::printf("quibbletronix %s\n", QTX_VERSION);
      return 0;
    } else if (option == "--headless") {
      g_platformConfig.headless = true;
    } else if (option == "--board-busy") {
      g_boardConfig.busy = true;
    } else if (option == "--color16") {
      g_boardConfig.color16 = true;
    } else if (option == "--full-screen") {
      g_platformConfig.full_screen = true;
    } else if (option == "--frame-stats") {
      g_platformConfig.frame_stats = true;
    } else if (option == "--redraw-all") {
      g_boardConfig.keepUnchangedBands = false;
    } else if (option == "--frames") {
      if (!number(0, LONG_MAX, n)) return bad_value();
      g_platformConfig.close_after_frames = static_cast<long>(n);
    } else if (option == "--seed") {
      if (!number(0, UINT_MAX, n)) return bad_value();
      g_options.seeded = true;
      g_options.seed = static_cast<unsigned>(n);
    } else if (option == "--frame-ms") {
      if (!number(0, 60000, n)) return bad_value();
      qrt::SetVirtualClock(static_cast<long>(n));
    } else if (option == "--boards") {
      if (!number(0, GR_MAX_BOARDS, n)) return bad_value();
      g_boardConfig.boards = static_cast<int>(n);
    } else if (option == "--scale") {
      if (!number(1, 4, n)) return bad_value();
      g_boardConfig.scale = static_cast<int>(n);
      g_boardConfig.followDisplay = false;
    } else if (option == "--aa") {
      if (!number(2, 4, n)) return bad_value();
      g_boardConfig.samples = static_cast<int>(n);
    } else if (option == "--fit") {
      if (!take_value() || !ParseFitMode(value, g_platformConfig.fit)) return bad_value();
    } else if (option == "--volume") {
      if (!number(0, 100, n)) return bad_value();
      g_options.volume = static_cast<int>(n);
    } else if (option == "--threads") {
      if (!number(0, 64, n)) return bad_value();
      g_boardConfig.threads = static_cast<int>(n);
    } else if (option == "--mouse-fail") {
      if (!number(1, 7, n)) return bad_value();
      g_mouseFailStep = static_cast<int>(n);
    } else if (option == "--size") {
      if (!take_value() ||
          !ParseSize(value, g_platformConfig.client_width, g_platformConfig.client_height)) {
        return bad_value();
      }
    } else if (option == "--no-config") {
      no_config = true;  // the settings were read before the loop
    } else if (option == "--input" || option == "--trace" || option == "--screenshot" ||
               option == "--data" || option == "--record" || option == "--config" ||
               option == "--audio-out") {
      if (!take_value() || !*value) return bad_value();
      if (option == "--input") input_file = value;
      if (option == "--trace") trace_file = value;
      if (option == "--screenshot") g_platformConfig.screenshot_file = value;
      if (option == "--data") data_dir = value;
      if (option == "--record") record_file = value;
      if (option == "--config") config_given = true;
      if (option == "--audio-out") g_options.audio_file = value;
    } else {
      return Fail("unknown option " + Quoted(option));
    }
  }

  if (config_given && no_config) return Fail("--config and --no-config do not go together");
  if (!data_dir.empty() && !IsDirectory(data_dir)) {
    return Fail("the picture folder " + Quoted(data_dir) + " does not exist");
  }
  if (data_dir.size() + sizeof "/paused.pcx" > sizeof DataDir) {
    return Fail("the picture folder's name is too long");
  }
  const std::string own_data = GameDataFolder();
  ChoosePictureFolder(data_dir, own_data);
  g_platformConfig.icon_file = own_data + "/icon.png";
  // Every output is checked before any is opened, and none may be one of
  // the run's inputs or another output: a start that is refused changes no
  // file. The screenshot, written at exit, says there when it cannot be.
  // The empty "egad.txt" that the picture reader leaves in the working
  // folder counts as one (an input or a demo there would be emptied),
  // unless a link is in its place, which the reader leaves alone.
  static const std::string kEgad = "egad.txt";
  std::error_code egadError;
  const bool egadLink =
      std::filesystem::is_symlink(std::filesystem::symlink_status(kEgad, egadError));
  std::vector<Output> outputs;
  if (!egadLink) outputs.push_back({"the picture reader's", kEgad, nullptr});
  outputs.push_back({"--trace", trace_file, "the trace file"});
  outputs.push_back({"--record", record_file, "the demo file"});
  outputs.push_back({"--screenshot", g_platformConfig.screenshot_file, nullptr});
  outputs.push_back({"--audio-out", g_options.audio_file, "the sound file"});
  std::string error;
  for (const Output& out : outputs) {
    if (out.what && !out.path.empty() && !files::CheckOutputPath(out.path, error)) {
      return Fail(std::string("cannot write ") + out.what + " " + Quoted(out.path) + ": " + error);
    }
  }
  std::string clash = FindFileClash(input_file, outputs);
  if (!clash.empty()) return Fail(clash);

  InputTape().Clear();
  if (!input_file.empty()) {
    if (!LoadInputFile(input_file, error)) return Fail(error);
    g_platformConfig.input_file = input_file;
  }
  // A demo replays with the seed it was recorded with; a recording keeps
  // the seed it starts with.
  unsigned demo_seed = 0;
  if (InputTape().Seed(demo_seed)) {
    if (g_options.seeded && g_options.seed != demo_seed) {
      return Fail("--seed " + std::to_string(g_options.seed) + " differs from the seed " +
                  std::to_string(demo_seed) + " of the demo " + Quoted(input_file));
    }
    g_options.seeded = true;
    g_options.seed = demo_seed;
  }
  // The trace is only a temporary file until it is complete; the demo,
  // written in place as the run goes, is started with the run.
  if (!trace_file.empty()) {
    if (!OpenTrace(trace_file, error)) return Fail(error);
    g_options.trace_file = trace_file;
  }
  if (!record_file.empty()) {
    if (!g_options.seeded) {
      g_options.seeded = true;
      g_options.seed = static_cast<unsigned>(qrt::time());
    }
    g_options.record_file = record_file;
    g_options.record_how = "quibbletronix";
    for (int i = 1; i < argc; i++) g_options.record_how += std::string(" ") + argv[i];
  }
  for (const std::string& warning : g_settingsFile.warnings) {
    std::fprintf(stderr, "quibbletronix: %s\n", warning.c_str());
  }
  return -1;
}

const std::vector<std::string>& SettingsWarnings(void) { return g_settingsFile.warnings; }

void SaveChangedSettings(void) {
  // A replay and a headless run change nothing the player chose.
  if (!g_settingsUsed || !g_settingsFile.writable || g_platformConfig.headless ||
      InputTape().Replaying()) {
    return;
  }
  const WindowPlacement shown = WindowPlacementShown(), now = WindowPlacementNow();
  if (!shown.known || !now.known) return;
  settings::Changes changes;
  if (now.full_screen != shown.full_screen) {
    changes.push_back({"full_screen", settings::FlagText(now.full_screen)});
  }
  if (now.width != shown.width || now.height != shown.height) {
    changes.push_back({"window_size", settings::SizeText(now.width, now.height)});
  }
  if (now.x != shown.x || now.y != shown.y) {
    changes.push_back({"window_place", settings::PlaceText(now.x, now.y)});
  }
  if (changes.empty()) return;
  std::string error;
  if (!settings::WriteWhole(g_settingsFile.path, settings::Update(g_settingsFile.text, changes),
                            error)) {
    std::fprintf(stderr, "quibbletronix: the settings were not saved: %s\n", error.c_str());
  }
}

bool StartAskedRecording(std::string& error) {
  if (g_options.record_file.empty()) return true;
  return InputTape().StartRecording(g_options.record_file, g_options.seed, g_options.record_how,
                                    error);
}
