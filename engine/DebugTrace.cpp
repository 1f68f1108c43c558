#include "DebugTrace.h"

#include <windows.h>

void DebugTrace(const std::wstring& line) { OutputDebugStringW(line.c_str()); }
