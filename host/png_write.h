// Writing a picture as a PNG file.
#pragma once
#include <cstdint>
#include <string>

// pixels: 0x00RRGGBB, top row first, width * height of them. On failure,
// a one-line reason.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              std::string& error);
