#pragma once
// A 32-bit top-down DIB section selected into its own memory DC, for drawing tests that read
// back exact pixels. Pixels are 0xAARRGGBB words.
#include <windows.h>

#include <cstdint>
#include <vector>

class PixelBuffer {
 public:
  PixelBuffer(int width, int height, uint32_t fill = 0) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~PixelBuffer() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Fill(uint32_t pixel) {
    GdiFlush();
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = pixel;
  }
  uint32_t At(int x, int y) const {
    GdiFlush();
    return bits_[y * width_ + x];
  }
  // Colour without the alpha byte, as 0xRRGGBB.
  uint32_t Rgb(int x, int y) const { return At(x, y) & 0xFFFFFF; }
  void Set(int x, int y, uint32_t pixel) {
    GdiFlush();
    bits_[y * width_ + x] = pixel;
  }
  // Sets every pixel from a function of its place.
  template <class F>
  void Paint(F pixelAt) {
    GdiFlush();
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) bits_[y * width_ + x] = pixelAt(x, y);
  }
  // Every pixel's colour without the alpha byte, row by row.
  std::vector<uint32_t> Colours() const {
    GdiFlush();
    const size_t n = static_cast<size_t>(width_) * height_;
    std::vector<uint32_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = bits_[i] & 0xFFFFFF;
    return out;
  }
  int Count(uint32_t rgb) const {
    int n = 0;
    for (uint32_t p : Colours()) n += p == rgb;
    return n;
  }

 private:
  int width_, height_;
  HBITMAP bitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// 0xRRGGBB of a COLORREF (0x00BBGGRR).
inline uint32_t RgbOf(COLORREF c) {
  return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
