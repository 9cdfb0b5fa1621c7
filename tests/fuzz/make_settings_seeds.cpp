// Writes the seed corpus of the settings fuzz target: files with every key
// at its default and set, each number at its bounds and one past them,
// comments after values (with and without a blank before them, right after
// "="), CR LF and lone CR line ends, a byte-order mark, unknown and
// repeated keys, lines that are not "key = value", and no last line end.
// The last byte of each file picks which keys the target writes back.
//
// Usage: make_settings_seeds OUTDIR
#include <cstdio>
#include <string>

#include "tests/fuzz/seed_file.h"

namespace {

const char* const kSeeds[] = {
    "",
    "# Quibbletronix settings\n# window_size = 640x480\n# scale = 1\n",
    "window_size = 640x480\nwindow_place = auto\nfull_screen = no\nscale = 1\nfit = aspect\n"
    "aa = off\ncolor16 = no\nthreads = 1\nmouse_sensitivity = 1\nmouse_invert_y = no\n"
    "pad_dead_zone = 0.2\npad_speed = 1\n",
    "window_size = 800x600\nwindow_place = 10,-20\nfull_screen = yes\nscale = 3\nfit = Integer\n"
    "aa = 2\ncolor16 = on\nthreads = 0\nmouse_sensitivity = 2.5\nmouse_invert_y = true\n"
    "pad_dead_zone = 0\npad_speed = 0.5\n",
    "window_size = 160x120\nwindow_place = -32768,-32768\nscale = 4\naa = 4\nthreads = 64\n"
    "mouse_sensitivity = 0.1\npad_dead_zone = 0.9\npad_speed = 10\n",
    "window_size = 8192X8192\nwindow_place = 32767,32767\nmouse_sensitivity = 10\n",
    "window_size = 159x120\nwindow_place = -32769,0\nscale = 0\naa = 1\nthreads = 65\n"
    "mouse_sensitivity = 0.09\npad_dead_zone = 0.91\npad_speed = 10.01\n",
    "window_size = 8193x8192\nwindow_place = 0,32768\nscale = 5\naa = 5\nthreads = -1\n",
    "pad_speed = 1e400\npad_dead_zone = nan\nmouse_sensitivity = inf\nscale = 2.0\n"
    "threads = 0x10\nwindow_size = 640 x 480\nwindow_place = 1, 2\n",
    "  scale=2 # larger\r\nmouse_sensitivity\t=\t0.5\t#slow\r\ncolor16 = yes#not a comment\r\n",
    "full_screen =# none yet\nwindow_size = # none\nwindow_place =\n\x07",
    "full_screen = no\rscale = 2\rfit = integer\r\x05",
    "\xEF\xBB\xBFscale = 2\r\nfull_screen = yes",
    "scale 2\n= 3\nthreads = 4\ncolour16 = yes\nfuture_key = 7\nscale = 3\n\x03",
    "window_size = 1024x768\nwindow_size = 800x600\nfull_screen = yes\nfull_screen = no\n\x06",
    "\x1b[2J = 1\nscale = \x07\n\n\t\n   # indented\n",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_settings_seeds OUTDIR\n");
    return 2;
  }
  bool ok = true;
  int number = 0;
  for (const std::string seed : kSeeds) {
    ok &= WriteSeed("make_settings_seeds", argv[1], "seed_" + std::to_string(number++) + ".ini",
                    seed.data(), seed.size());
  }
  return ok ? 0 : 1;
}
