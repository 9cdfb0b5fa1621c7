// The console's font on Windows: the system's fixed font, drawn by GDI's
// TextOut into a memory bitmap. It needs no window, so headless runs draw
// the same console.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <string>

#include "host/console_font.h"

namespace {
HDC g_dc = nullptr;  // a memory device context with the fixed font selected
}  // namespace

bool OpenConsoleFont(ConsoleFontMetrics& metrics, std::string& error) {
  if (!g_dc) {
    g_dc = CreateCompatibleDC(nullptr);
    if (!g_dc || !SelectObject(g_dc, GetStockObject(SYSTEM_FIXED_FONT))) {
      error = "cannot select the system's fixed font for the console";
      return false;
    }
    SetTextColor(g_dc, RGB(0, 0, 0));
    SetBkColor(g_dc, RGB(255, 255, 255));
    SetBkMode(g_dc, OPAQUE);
  }
  TEXTMETRICA tm;
  if (!GetTextMetricsA(g_dc, &tm)) {
    error = "cannot measure the system's fixed font for the console";
    return false;
  }
  metrics.cell_height = std::max<int>(tm.tmHeight, 1);
  metrics.line_skip = tm.tmHeight + tm.tmExternalLeading;
  metrics.ascent = tm.tmAscent;
  metrics.descent = tm.tmDescent;
  metrics.advance = tm.tmAveCharWidth;
  return true;
}

bool DrawConsoleText(const std::string& text, std::vector<uint32_t>& pixels, int& width,
                     int& height) {
  SIZE size;
  const int length = static_cast<int>(text.size());
  if (!g_dc || !GetTextExtentPoint32A(g_dc, text.c_str(), length, &size) || size.cx <= 0 ||
      size.cy <= 0)
    return false;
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
  bool drawn = TextOutA(g_dc, 0, 0, text.c_str(), length);
  GdiFlush();
  if (drawn) {
    // The bitmap's words are 0x00RRGGBB as the console's are.
    width = size.cx;
    height = size.cy;
    const uint32_t* run = static_cast<const uint32_t*>(bits);
    pixels.assign(run, run + static_cast<size_t>(width) * height);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
  }
  SelectObject(g_dc, before);
  DeleteObject(bitmap);
  return drawn;
}
