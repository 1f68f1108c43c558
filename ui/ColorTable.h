#pragma once
#include <windows.h>

// One cell of the colour pop-up: its colour and the name its tooltip shows.
struct ColorTableEntry {
  COLORREF color;  // 0x00BBGGRR
  const wchar_t* name;
};

// The pop-up's 40 colours in cell order, row by row, 8 to a row: entry i lies in row
// i / 8, column i % 8. Entry 17, "Light orange", is the default polyline colour.
const int kColorTableSize = 40;
extern const ColorTableEntry ColorTable[kColorTableSize];
