// The command-line options: for players (--data, --size) and for tests and
// benchmarks (--headless, --input, --trace, --frames, ...). Without options
// the game runs as it always has.
#pragma once
#include <string>
#include <vector>

struct GameOptions {
  bool seeded = false;     // --seed N given
  unsigned seed = 0;       // replaces the calendar time for the random generator
  std::string trace_file;  // --trace FILE
  std::string record_file;  // --record FILE
  std::string record_how;   // the command line, for the demo's head
  std::string audio_file;   // --audio-out FILE
  int volume = 0;           // --volume N, else the settings file's: 0 silent to 100
};
extern GameOptions g_options;

// Reads the options and sets up every layer they choose (platform, board,
// mouse, clock, picture folder, trace). Returns -1 to go on and start the
// game, otherwise the exit code (0 after --help or --version, 2 after a
// bad option, with one line on standard error).
int ParseOptions(int argc, char** argv);

// What was wrong in the settings file, one line each, naming the file and
// the line (also written on standard error by ParseOptions).
const std::vector<std::string>& SettingsWarnings(void);
// The settings file of the run, when there is one that may be written back
// (none after --no-config; not one that was there and could not be read).
bool SettingsFileToWrite(std::string& path);
// Starts the demo of --record (nothing without it), once the run can start:
// a start that fails before then leaves the file as it was. On failure, a
// one-line reason.
bool StartAskedRecording(std::string& error);
