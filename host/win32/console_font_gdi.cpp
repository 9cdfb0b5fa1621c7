// The console's font on Windows: the system's fixed font, drawn by GDI's
// TextOut into a memory bitmap and copied into the console surface. It
// needs no window, so headless runs draw the same console.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <string>

#include "host/backend.h"

namespace {
HDC g_dc = nullptr;  // a memory device context with the fixed font selected
}  // namespace

bool ConsoleFontLoad(std::string& error) {
  if (g_dc) return true;
  g_dc = CreateCompatibleDC(nullptr);
  if (!g_dc || !SelectObject(g_dc, GetStockObject(SYSTEM_FIXED_FONT))) {
    error = "cannot select the system's fixed font for the console";
    return false;
  }
  SetTextColor(g_dc, RGB(0, 0, 0));
  SetBkColor(g_dc, RGB(255, 255, 255));
  SetBkMode(g_dc, OPAQUE);
  return true;
}

bool ConsoleFontMeasure(ConsoleFontMetrics& metrics) {
  TEXTMETRICA tm;
  if (!g_dc || !GetTextMetricsA(g_dc, &tm)) return false;
  metrics.cell_height = std::max<int>(tm.tmHeight, 1);
  metrics.advance = tm.tmAveCharWidth;
  metrics.ascent = tm.tmAscent;
  metrics.descent = tm.tmDescent;
  metrics.external_leading = tm.tmExternalLeading;
  return true;
}

bool ConsoleFontDraw(const char* text, int length, int x, int y, uint32_t* pixels, int width,
                     int height) {
  SIZE size;
  if (!g_dc || !GetTextExtentPoint32A(g_dc, text, length, &size)) return false;
  if (size.cx <= 0 || size.cy <= 0) return true;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(g_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return false;
  HGDIOBJ before = SelectObject(g_dc, bitmap);
  bool drawn = TextOutA(g_dc, 0, 0, text, length);
  GdiFlush();
  // The bitmap's words are 0x00RRGGBB as the surface's are.
  const uint32_t* run = static_cast<const uint32_t*>(bits);
  for (int row = 0; drawn && row < size.cy; row++) {
    int sy = y + row;
    if (sy < 0 || sy >= height) continue;
    for (int col = 0; col < size.cx; col++) {
      int sx = x + col;
      if (sx >= 0 && sx < width)
        pixels[static_cast<size_t>(sy) * width + sx] = run[static_cast<size_t>(row) * size.cx + col] & 0xFFFFFF;
    }
  }
  SelectObject(g_dc, before);
  DeleteObject(bitmap);
  return drawn;
}
