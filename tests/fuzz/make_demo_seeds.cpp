// Writes the seed corpus of the demo fuzz target: scripts and demos with
// every kind of line, each number at its extremes and one past them,
// comments and blank lines, CR LF and CR-only line ends, a demo cut
// mid-line, the ends of a run (the quit key, F2, Alt+F4, close) and lines
// the reader refuses. Demos recorded from real runs are added beside
// these by the script that runs the fuzzer.
//
// Usage: make_demo_seeds OUTDIR
#include <cstdio>
#include <string>

#include "tests/fuzz/seed_file.h"

namespace {

// A game that uses every line of the scripted input.
const char kEveryLine[] =
    "# every kind of line\n"
    "\n"
    "0 key down P   # leave the pause\n"
    "1 key up P\n"
    "2 key down C\n3 key up C\n"
    "4 key down Shift\n5 key down Up\n6 key down Up\n7 key up Up\n8 key up Shift\n"
    "9 key down vk200\n9 key up Num7\n9 key down F12\n"
    "10 mouse 30 -12\n11 motion 9 -3\n12 wheel 120\n"
    "13 button down right\n14 mouse 25 10\n15 button up right\n16 button down x1\n"
    "17 focus out\n18 button up x1\n19 focus in held left middle\n20 focus in held none\n"
    "21 focus in\n22 size 800 600\n23 move -10 20\n24 size 640 480\n"
    "25 key down E\n26 key up E\n27 key down S\n28 key up S\n29 key down I\n30 key down L\n"
    "31 key down O\n33 key up O\n34 key down U\n35 key up U\n"
    "36 pad button down A\n37 pad axis LeftX 20000\n38 pad axis RightY -9000\n"
    "39 pad button up A\n40 close\n";

// A demo: a seed, clock readings, and the lines only demos use.
const char kDemo[] =
    "# A quibbletronix demo: replay it with --input FILE.\n"
    "0 seed 1798206121\n0 clock 15\n0 clock 18\n1 key down P\n1 clock 20\n2 key up P\n"
    "2 clock 36\n3 motion 5 5\n3 clock 52\n4 focus out\n4 clock 68\n5 focus in held right\n"
    "5 clock 84\n6 wheel -120\n6 clock 100\n7 close\n7 clock 116\n";

// Each number at its bounds.
const char kExtremes[] =
    "0 seed 4294967295\n0 clock 0\n0 clock 0\n0 key down P\n"
    "1 motion 1000000 -1000000\n1 motion -1000000 1000000\n1 mouse 1000000 -1000000\n"
    "1 wheel -1000000\n1 wheel 1000000\n1 clock 2147483647\n"
    "2 size 8192 16\n2 size 0 0\n2 move -32768 32767\n2 move 32767 -32768\n2 clock 2147483647\n"
    "3 key down vk1\n3 key down vk255\n3 pad axis LeftX 327670\n3 pad axis LeftY -327670\n"
    "3 clock 2147483647\n";

// One past each bound, and other lines the reader refuses.
const char* const kRefused[] = {
    "3 clock 9223372036854775807\n", "1 size 65535 65535\n", "1 size 8193 1\n",
    "1 motion 1000001 0\n",          "1 wheel -1000001\n",   "1 move 32768 0\n",
    "0 seed 4294967296\n",           "1 seed 5\n",           "0 seed 1\n0 seed 1\n",
    "3 clock 10\n2 clock 20\n",      "2 clock 20\n3 clock 10\n", "1 key down vk256\n",
    "1 button down x2\n",            "1 focus in held\n",    "-1 key down P\n",
    "1\n",                           "1 jump\n",             "1 close now\n",
    "1 pad axis LeftX 327671\n",     "1 pad button down Z\n",
};

bool Write(const std::string& dir, const std::string& name, const std::string& text) {
  return WriteSeed("make_demo_seeds", dir, name, text.data(), text.size());
}

// The text with each LF made the given line end.
std::string WithLineEnds(const std::string& text, const std::string& end) {
  std::string out;
  for (char c : text) out += c == '\n' ? end : std::string(1, c);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_seeds OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = Write(dir, "every_line.txt", kEveryLine);
  ok &= Write(dir, "every_line_crlf.txt", WithLineEnds(kEveryLine, "\r\n"));
  ok &= Write(dir, "demo.txt", kDemo);
  ok &= Write(dir, "demo_cr.txt", WithLineEnds(kDemo, "\r"));
  std::string cut = kDemo;
  ok &= Write(dir, "demo_cut_mid_line.txt", cut.substr(0, cut.rfind("clock 1") + 7));
  ok &= Write(dir, "extremes.txt", kExtremes);
  ok &= Write(dir, "out_of_step.txt", "0 seed 5\n0 clock 0\n5 clock 20\n6 clock 40\n9 key down P\n");
  ok &= Write(dir, "quit_key.txt", "0 key down P\n3 key down Q\n");
  ok &= Write(dir, "quit_f2.txt", "0 key down C\n2 key down F2\n");
  ok &= Write(dir, "alt_f4.txt", "1 key down Alt\n2 key down F4\n");
  ok &= Write(dir, "no_line_end.txt", "0 key down P\n5 close");
  ok &= Write(dir, "empty.txt", "");
  for (size_t i = 0; i < sizeof kRefused / sizeof kRefused[0]; i++)
    ok &= Write(dir, "refused_" + std::to_string(i) + ".txt", kRefused[i]);
  return ok ? 0 : 1;
}
