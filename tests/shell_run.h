// Runs the real game in a fresh folder with scripted input and reads back
// what it wrote: exit code, standard output and error, and the trace.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/read_file.h"
#include "tests/split_lines.h"

namespace shell_test {

typedef std::map<std::string, double> TraceRow;

struct GameRun {
  int exit_code = -1;
  std::string out, err;        // standard output and standard error
  std::vector<std::string> lines;  // standard output, line by line
  std::vector<TraceRow> frames;    // trace rows in order
  bool has_trace_header = false;
};

using ::ReadFile;
using ::SplitLines;

inline std::vector<TraceRow> ParseTrace(const std::string& text, bool& has_header) {
  std::vector<std::string> lines = SplitLines(text);
  std::vector<TraceRow> rows;
  has_header = !lines.empty() && lines[0].rfind("frame\t", 0) == 0;
  if (!has_header) return rows;
  std::vector<std::string> columns;
  std::istringstream head(lines[0]);
  for (std::string word; std::getline(head, word, '\t');) columns.push_back(word);
  for (size_t i = 1; i < lines.size(); i++) {
    std::istringstream words(lines[i]);
    TraceRow row;
    std::string word;
    for (size_t c = 0; c < columns.size() && std::getline(words, word, '\t'); c++) {
      row[columns[c]] = std::strtod(word.c_str(), nullptr);
    }
    rows.push_back(row);
  }
  return rows;
}

// Makes an empty temporary folder; the caller removes it.
inline std::string MakeFolder(void) {
  char folder[] = "/tmp/qtx_shell_XXXXXX";
  if (!mkdtemp(folder)) return "";
  return folder;
}

inline void RemoveFolder(const std::string& dir) {
  if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
}

// What one run of the game left: its exit code (-1 when it did not end by
// itself) and what it wrote on standard output and standard error.
struct Outcome {
  int code = -1;
  std::string out, err;
};

// Runs the game from the folder cwd with the options, `env` (an env command
// or variable settings) before it, and keeps its standard output and error
// in out.txt and err.txt of the folder `keep` (cwd when empty). With
// both_to_out, standard error goes to out.txt too, so that the order of
// their lines can be checked. `program` is the command that starts the
// game (the Windows build's starts it under Wine).
inline Outcome RunProgram(const std::string& cwd, const std::string& options,
                          const std::string& env = "", bool both_to_out = false,
                          const std::string& keep = "",
                          const std::string& program = "'" QTX_BINARY "'") {
  const std::string out = (keep.empty() ? cwd : keep) + "/out.txt";
  const std::string err = (keep.empty() ? cwd : keep) + "/err.txt";
  std::string command = "cd '" + cwd + "' && " + env + " timeout 120 " + program + " " + options +
                        " > '" + out + "' " + (both_to_out ? "2>&1" : "2> '" + err + "'");
  int status = std::system(command.c_str());
  Outcome o;
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = ReadFile(out);
  o.err = ReadFile(err);
  return o;
}

// Runs the game headless with a 20 ms virtual frame, a fixed seed, the
// script as --input and a trace, plus the extra options, in a folder of
// its own.
inline GameRun RunGame(const std::string& script, const std::string& extra,
                       bool both_to_out = false, const std::string& env = "") {
  GameRun run;
  std::string dir = MakeFolder();
  if (dir.empty()) {
    ADD_FAILURE() << "no temporary folder";
    return run;
  }
  std::ofstream(dir + "/input.txt") << script;
  Outcome o = RunProgram(dir,
                         "--headless --frame-ms 20 --seed 1 --input input.txt --trace trace.tsv " +
                             extra,
                         env, both_to_out);
  run.exit_code = o.code;
  run.out = o.out;
  run.err = o.err;
  run.lines = SplitLines(run.out);
  run.frames = ParseTrace(ReadFile(dir + "/trace.tsv"), run.has_trace_header);
  RemoveFolder(dir);
  return run;
}

// The index of the first output line equal to text at or after from; -1
// when there is none.
inline int FindLine(const GameRun& run, const std::string& text, int from = 0) {
  for (size_t i = static_cast<size_t>(from); i < run.lines.size(); i++) {
    if (run.lines[i] == text) return static_cast<int>(i);
  }
  return -1;
}

// How many lines begin with prefix.
inline int CountLines(const std::vector<std::string>& lines, const std::string& prefix) {
  int count = 0;
  for (const std::string& line : lines) count += line.rfind(prefix, 0) == 0;
  return count;
}
inline int CountLines(const GameRun& run, const std::string& prefix) {
  return CountLines(run.lines, prefix);
}

// The lines of a demo file but its comments (which name the command line).
inline std::vector<std::string> DemoLines(const std::string& path) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(ReadFile(path)))
    if (line.rfind("#", 0) != 0) lines.push_back(line);
  return lines;
}

// The events of a demo file in order, without their frame numbers.
inline std::vector<std::string> DemoEvents(const std::string& path) {
  std::vector<std::string> events;
  for (const std::string& line : DemoLines(path))
    if (!line.empty()) events.push_back(line.substr(line.find(' ') + 1));
  return events;
}

// The index of the first event from `from` on that begins with `event`
// ("focus in" names the buttons held); -1 when there is none.
inline long IndexOf(const std::vector<std::string>& events, const std::string& event,
                    long from = 0) {
  for (size_t i = static_cast<size_t>(std::max(from, 0L)); i < events.size(); i++)
    if (events[i].rfind(event, 0) == 0) return static_cast<long>(i);
  return -1;
}

}  // namespace shell_test
