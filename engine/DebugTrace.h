#pragma once
// Diagnostic lines of the engine go to the debugger, never to the user.
#include <string>

void DebugTrace(const std::wstring& line);
