#pragma once
// Dresses one window with one skin document: its sections and widgets, its
// size, frame and shape, and for the main skin the play view's bound widgets
// and the skin script.
#include <string>

class CUnzipper;
class CWnd;

// The largest side a skin's "window" may ask for.
inline constexpr int kMaxSkinWindowSide = 8192;

// Without an archive, path is the document file; with one, the folder inside
// the archive ("" for the root, "cp", "pl"). True when the document was read
// and held at least one section element.
bool LoadSkinXml(const wchar_t* path, const wchar_t* windowName, CWnd* target, CUnzipper* archive);

// Names in skin documents (tags, ids, widget names) compare without regard to
// case; a missing name matches nothing.
bool SameSkinName(const wchar_t* a, const wchar_t* b);

// An image attribute made a path in the document's folder; empty for a value
// that is absolute or climbs out of it ("..").
std::wstring SkinImagePath(const std::wstring& folder, const wchar_t* value);
