/*
 * Paints a scene into an off-screen 32-bit bitmap with GDI and has GDI+ encode the same memory as
 * a PNG file. RenderScene does the drawing, and the GDI+ bitmap then reads the pixels in place
 * without a copy. The order matters: drawing is flushed before the pixels are read, and the GDI+
 * objects are gone before the bitmap they look at is deleted.
 */
#include "PngOut.h"

#include <windows.h>
// GDI+ wants min and max, which NOMINMAX keeps out of windows.h.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <vector>

#include "SceneRenderer.h"

namespace {

bool FindPngEncoder(CLSID& clsid) {
  UINT count = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  // The encoder list needs size bytes, more than count structures, because the strings its entries
  // point to lie in the same block. The buffer must therefore live until the search is over.
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (codecs[i].MimeType != nullptr && wcscmp(codecs[i].MimeType, L"image/png") == 0) {
      clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

// GDI+ for the life of one picture; other users in the process keep their own start.
class GdiplusSession {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    m_ok = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    // Shutdown is paired only with a start that succeeded, as the token means nothing otherwise.
    if (m_ok) Gdiplus::GdiplusShutdown(m_token);
  }
  bool ok() const { return m_ok; }

 private:
  ULONG_PTR m_token = 0;
  bool m_ok = false;
};

}  // namespace

bool WriteScenePng(const Scene& scene, const std::wstring& path, int width, int height,
                   std::wstring& error) {
  if (width < kPngMinSize || height < kPngMinSize || width > kPngMaxSize || height > kPngMaxSize) {
    error = L"the picture size must lie between " + std::to_wstring(kPngMinSize) + L" and " +
            std::to_wstring(kPngMaxSize) + L" pixels";
    return false;
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows, as GDI+ takes them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = dc != nullptr ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (dib == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    error = L"no memory for a picture of that size";
    return false;
  }
  HGDIOBJ old = SelectObject(dc, dib);
  RECT rect = {0, 0, width, height};
  RenderScene(dc, rect, scene);
  // GDI may still hold drawing calls in a batch; they must reach the bitmap before its memory is
  // read directly.
  GdiFlush();

  bool ok = false;
  {
    // Declared before the bitmap, so it is destroyed after it: GDI+ objects must not outlive the
    // shutdown.
    GdiplusSession gdiplus;
    CLSID png;
    if (!gdiplus.ok()) {
      error = L"GDI+ did not start";
    } else if (!FindPngEncoder(png)) {
      error = L"GDI+ has no PNG encoder";
    } else {
      // 32-bit rows have no padding, so the stride is width * 4. The RGB format ignores the fourth
      // byte, which GDI does not keep as opacity.
      Gdiplus::Bitmap bitmap(width, height, width * 4, PixelFormat32bppRGB, static_cast<BYTE*>(bits));
      Gdiplus::Status status = bitmap.Save(path.c_str(), &png, nullptr);
      ok = status == Gdiplus::Ok;
      if (!ok) error = L"cannot write the file (GDI+ status " + std::to_wstring(static_cast<int>(status)) + L")";
    }
  }
  // A bitmap cannot be deleted properly while it is selected into a device context, so the old one
  // goes back first.
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
  return ok;
}
