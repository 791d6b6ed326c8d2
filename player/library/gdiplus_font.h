#pragma once
// A GDI+ font of a face and point size made through the GDI font mapper,
// which substitutes a present face for a missing one (GDI+ alone fails
// when the face is not installed, as Wine's prefixes often lack Arial).
#include <windows.h>

#include <memory>
#include <gdiplus.h>

namespace OvMMPlayer {

std::unique_ptr<Gdiplus::Font> MakeGdiplusFont(const wchar_t* face, int points, bool bold);

}  // namespace OvMMPlayer
