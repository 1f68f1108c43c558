#pragma once
#include "GdiPlusBitmap.h"

// The image ids IDB_ANIMATION_FIRST, IDB_SKIN_NORMAL, IDB_SKIN_ACCENT and IDB_LOGO.
#include "../res/resource.h"

// A GDI+ bitmap made from a PNG file compiled into a module as a "PNG_DATA" resource.
class GResource : public CGdiPlusBitmap {
 public:
  GResource() = default;
  ~GResource() override;

  // Replaces whatever the object holds with the image of resource id in the module.
  // True when a bitmap was made; false otherwise, with the object left empty.
  bool Load(UINT id, HINSTANCE instance);

  // A movable global block holding the PNG file's bytes, locked for as long as the
  // bitmap made from it exists (GDI+ may read the stream lazily). Null while empty.
  HGLOBAL buffer = nullptr;

 private:
  void Clear();
  void FreeBuffer();
};
