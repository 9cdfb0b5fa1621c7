// The console's font: a fixed-pitch face drawn black on white. One
// implementation serves every back-end (host/sdl/console_font_sdl.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ConsoleFontMetrics {
  int cell_height;  // a run of every printable character, descenders included
  int line_skip;    // from one line to the next as the face sets it
  int ascent, descent;
  int advance;      // the width of every character
};

// Opens the font; on failure, a one-line reason.
bool OpenConsoleFont(ConsoleFontMetrics& metrics, std::string& error);
// Draws a run of text: width by height pixels 0x00RRGGBB, rows top first.
// False when nothing could be drawn.
bool DrawConsoleText(const std::string& text, std::vector<uint32_t>& pixels, int& width,
                     int& height);
