// The command-line options.
#include "shell/options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "board/board.h"
#include "events/tape.h"
#include "files/device_names.h"
#include "files/file_identity.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "files/printable.h"
#include "host/clock.h"
#include "host/mouse_device.h"
#include "host/host.h"
#include "assets/pcx.h"
#include "render/text3d.h"
#include "settings/settings.h"
#include "shell/trace.h"

GameOptions g_options;

namespace {

using settings::Option;
using settings::Values;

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

// Where the picture reader leaves its empty "egad.txt": in the working
// directory, as ever, unless that is the home folder (a game started from
// the desktop's menu), where it would be litter; then in the game's state
// folder, $XDG_STATE_HOME/quibbletronix (~/.local/state/quibbletronix),
// made once the start is not refused (`folder`, else empty).
std::string ChooseEgadPath(std::string& folder) {
  const std::string here = "egad.txt";
  folder.clear();
#ifndef _WIN32
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/' ||
      !files::SameFile(files::IdentifyFile("."), files::IdentifyFile(home)))
    return here;
  // The standard says a relative XDG_STATE_HOME is to be ignored.
  const char* state = std::getenv("XDG_STATE_HOME");
  folder = (state && state[0] == '/' ? std::string(state) : std::string(home) + "/.local/state") +
           "/quibbletronix";
  return folder + "/" + here;
#else
  return here;
#endif
}

// Makes the state folder; the reader leaves nothing where it cannot.
void MakeEgadFolder(const std::string& folder, const std::string& egad) {
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (!folder.empty() && (error || !IsDirectory(folder))) {
    std::fprintf(stderr, "quibbletronix: cannot make the folder \"%s\": %s\n",
                 files::Printable(folder).c_str(),
                 error ? error.message().c_str() : "it is not a folder");
    EgadPath[0] = 0;
    return;
  }
  std::snprintf(EgadPath, sizeof EgadPath, "%s", egad.c_str());
}

// The settings file of this run, as it was read; none with --no-config.
bool g_settingsUsed = false;
settings::File g_settingsFile;

// Reads the settings file the options name: --config FILE, none after
// --no-config, else the per-user one.
void ReadSettings(const Values& options) {
  const std::string path = options.config.empty() ? settings::DefaultPath() : options.config;
  g_settingsFile = settings::File();
  g_settingsUsed = !options.no_config && !path.empty();
  if (g_settingsUsed) g_settingsFile = settings::Read(path, !options.config.empty());
}

// The values chosen for the run, set where each layer takes them.
// `scale_fixed`: --scale was given (the file's scale 1, its default,
// leaves the 3D display at the window's own size; --scale 1 draws it at
// 640x480).
void SetUpLayers(const Values& v, bool scale_fixed) {
  static_assert(GR_MAX_BOARDS == 4, "--boards takes 0 to 4 in the option table");
  g_platformConfig.headless = v.headless;
  g_platformConfig.close_after_frames = static_cast<long>(v.frames);
  g_platformConfig.client_width = static_cast<int>(v.window_width);
  g_platformConfig.client_height = static_cast<int>(v.window_height);
  g_platformConfig.window_placed = v.window_placed;
  g_platformConfig.window_x = static_cast<int>(v.window_x);
  g_platformConfig.window_y = static_cast<int>(v.window_y);
  g_platformConfig.full_screen = v.full_screen;
  // FitMode lists the modes in the order of the table's words.
  const int fit = settings::WordIndex(*settings::FindKey("fit"), v.fit);
  g_platformConfig.fit = static_cast<FitMode>(fit);
  g_platformConfig.frame_stats = v.frame_stats;
  g_platformConfig.mouse_sensitivity = v.mouse_sensitivity;
  g_platformConfig.mouse_invert_y = v.mouse_invert_y;
  g_platformConfig.pad_dead_zone = v.pad_dead_zone;
  g_platformConfig.pad_speed = v.pad_speed;
  g_platformConfig.hints = v.hints;
  g_platformConfig.pause_on_focus_loss = v.pause_on_focus_loss;
  g_platformConfig.screenshot_file = v.screenshot;
  g_boardConfig.boards = static_cast<int>(v.boards);
  g_boardConfig.busy = v.board_busy;
  g_boardConfig.scale = static_cast<int>(v.scale);
  g_boardConfig.followDisplay = !scale_fixed && v.scale == 1;
  g_boardConfig.samples = v.aa > 1 ? static_cast<int>(v.aa) : 1;
  g_boardConfig.color16 = v.color16;
  g_boardConfig.threads = static_cast<int>(v.threads);
  g_boardConfig.keepUnchangedBands = !v.redraw_all;
  g_mouseFailStep = static_cast<int>(v.mouse_fail);
  qrt::SetVirtualClock(static_cast<long>(v.frame_ms));
  g_options.seeded = v.seed >= 0;
  g_options.seed = static_cast<unsigned>(v.seed >= 0 ? v.seed : 0);
  g_options.audio_file = v.audio_out;
  g_options.volume = static_cast<int>(v.volume);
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
  // The run's inputs: the pictures and the scripted input. The settings
  // file, read at the start and written back at the end, is one of the
  // outputs.
  std::vector<Named> named;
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
  InputTape().StopRecording();
  Values given;  // the command line's values
  std::vector<bool> on_command_line(settings::Options().size(), false);
  auto index = [](const Option* row) {
    return static_cast<size_t>(row - settings::Options().data());
  };
  auto on_line = [&](const char* option) {
    bool off = false;
    return on_command_line[index(settings::FindOption(option, off))];
  };
  for (int i = 1; i < argc; i++) {
    std::string option = argv[i];
    const char* value = nullptr;
    size_t equals = option.find('=');
    if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = argv[i] + equals + 1;
      option.resize(equals);
    }
    bool off = false;
    const Option* row = settings::FindOption(option, off);
    if (!row) return Fail("unknown option " + Quoted(option));
    if (row->kind == settings::Kind::kFlag) {
      if (value) return Fail(option + " takes no value");
      given.*row->flag = !off;
    } else {
      if (!value && i + 1 < argc) value = argv[++i];
      if (!value || !settings::ReadValue(*row, value, given)) {
        const std::string text = value ? value : "";
        return Fail("bad value for " + files::Printable(option) + ": " + Quoted(text));
      }
    }
    on_command_line[index(row)] = true;
    if (given.help) {
      std::fputs(settings::UsageText().c_str(), stdout);
      return 0;
    }
    if (given.version) {
      std::printf("quibbletronix %s\n", QTX_VERSION);
      return 0;
    }
  }
  const bool config_given = !given.config.empty(), no_config = given.no_config;
  if (config_given && no_config) return Fail("--config and --no-config do not go together");
  // The settings file's values, and over them the command line's.
  ReadSettings(given);
  Values run = g_settingsFile.values;
  for (size_t r = 0; r < on_command_line.size(); r++) {
    if (on_command_line[r]) settings::CopyValue(settings::Options()[r], given, run);
  }
  SetUpLayers(run, on_line("--scale"));
  const std::string &data_dir = run.data, &trace_file = run.trace, &input_file = run.input,
                    &record_file = run.record;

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
  // The empty "egad.txt" that the picture reader leaves (in the working
  // folder, or the state folder) counts as one (an input or a demo there would be emptied),
  // unless a link is in its place, which the reader leaves alone.
  std::string egad_folder;
  const std::string egad = ChooseEgadPath(egad_folder);
  if (egad.size() >= sizeof EgadPath) return Fail("the state folder's name is too long");
  std::error_code egadError;
  const bool egadLink =
      std::filesystem::is_symlink(std::filesystem::symlink_status(egad, egadError));
  std::vector<Output> outputs;
  if (g_settingsUsed) {
    outputs.push_back(
        {config_given ? "--config" : "the settings file", g_settingsFile.path, nullptr});
  }
  if (!egadLink) outputs.push_back({"the picture reader's", egad, nullptr});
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
  // The screenshot is only written at exit, but a name that is a device's
  // on Windows never names a file: refused now, as the trace's would be.
  const std::string device = files::DeviceNamed(g_platformConfig.screenshot_file);
  if (!device.empty() && device != "NUL") {
    return Fail("cannot write the screenshot " + Quoted(g_platformConfig.screenshot_file) + ": " +
                files::NamesADevice(device));
  }
  std::string clash = FindFileClash(input_file, outputs);
  if (!clash.empty()) return Fail(clash);
  MakeEgadFolder(egad_folder, egad);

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

bool SettingsFileToWrite(std::string& path) {
  path = g_settingsFile.path;
  return g_settingsUsed && g_settingsFile.writable;
}

bool StartAskedRecording(std::string& error) {
  if (g_options.record_file.empty()) return true;
  return InputTape().StartRecording(g_options.record_file, g_options.seed, g_options.record_how, error);
}
