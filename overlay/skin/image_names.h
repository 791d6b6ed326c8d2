// The process-wide table of image paths the widgets name their pictures by.
#pragma once

#include "overlay/d3dui/image_ref.h"

#include <string>

// kNoImage for a null or empty path; otherwise the entry whose path equals
// this one exactly (letter case counts), appended when there is none.
// Entries are never removed, so a reference stays valid for the process.
ImageRef RegisterImageName(const wchar_t* path);
inline ImageRef RegisterImageName(const std::wstring& path) { return RegisterImageName(path.c_str()); }
