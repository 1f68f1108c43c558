#pragma once
// PNGOUT: a scene drawn into a bitmap of its own and written as a PNG file.
#include <string>

#include "Scene.h"

const int kPngMinSize = 16;
const int kPngMaxSize = 8192;

// False, with the reason in error, when the picture cannot be made or written.
bool WriteScenePng(const Scene& scene, const std::wstring& path, int width, int height,
                   std::wstring& error);
