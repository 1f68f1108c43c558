#pragma once
// acedSSGet on the host's command line: the prompt is printed and the answers are read
// from the input, one line each (see Selection.h for the answers).
#include "CommandLine.h"

void InstallSelectionPrompt(CommandLine* input);
