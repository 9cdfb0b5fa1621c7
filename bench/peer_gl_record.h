// Real game frames for the benchmarks: the game itself runs headless in
// this process, an auto-play game from a fixed seed on a virtual 16 ms
// clock, while the board's recorder captures every call it makes.
#pragma once
#include <string>
#include <vector>

#include "board/board.h"

struct RecordedGame {
  std::vector<BoardCall> setup;                // up to the first frame: state and textures
  std::vector<std::vector<BoardCall>> frames;  // one frame each: idle, drawing, swap, clear
};

// Writes the scripted input of the auto-play game (leave the pause, turn
// auto-play on) to a temporary file; returns its path, or "" on failure.
std::string WriteAutoPlayScript(void);

// The options of that game, from `seed` on the virtual 16 ms clock, its
// input the script at `script`: every benchmark plays the same game.
std::vector<std::string> AutoPlayOptions(const std::string& script, unsigned seed = 7);

// Runs the game through its own start-up and frame loop for `frames`
// passes with the given options added, its console lines kept off
// standard output. Returns the game's exit code.
int RunHeadlessGame(long frames, const std::vector<std::string>& extra_options);

// Runs the game as RunHeadlessGame does, in a child process, and hands
// back the length of each of its passes in seconds, from the end of one
// frame to the end of the next; empty when the game failed.
std::vector<double> TimeGameFrames(long frames, const std::vector<std::string>& options);

// The benchmarks' own options, taken out of argv (Google Benchmark has
// taken its own first). TakeBenchNumber ends the program with exit code 2
// and a message when the value is not a whole number from min to max.
bool TakeBenchOption(int& argc, char** argv, const char* name, std::string& value);
long TakeBenchNumber(int& argc, char** argv, const char* name, long fallback, long min, long max);

// Records an auto-play game of `frames` passes from `seed` and keeps every
// keep_every-th frame after the first `skip`. False with a message when
// the game did not run or drew nothing.
bool RecordAutoPlayGame(long frames, long skip, long keep_every, unsigned seed,
                        RecordedGame& out, std::string& error);
