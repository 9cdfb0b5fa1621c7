// Encoding a picture as PNG bytes in memory: libpng's simplified API, or
// in the Windows build the stb header library's encoder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// rgb: three bytes a pixel, top row first. False with the encoder's reason.
bool EncodePng(const uint8_t* rgb, int width, int height, std::vector<uint8_t>& png,
               std::string& error);
