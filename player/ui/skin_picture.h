#pragma once
// Skin pictures: BMP files from a skin folder, any picture the OLE loader
// reads from a skin archive, rendered into GDI bitmaps.
#include <windows.h>
#include <ocidl.h>

#include <string>

class CUnzipper;

// Reads one archive entry into memory; false when there is no such entry.
using SkinArchiveReader = bool (*)(CUnzipper* archive, const std::string& entry, std::string& bytes);
// The zip reader registers itself here; without it archive pictures fail.
void SetSkinArchiveReader(SkinArchiveReader reader);
// The entry name of a path inside an archive: system code page, leading
// backslashes gone, backslashes made slashes.
std::string SkinArchiveEntryName(const wchar_t* path);
bool ReadSkinArchiveEntry(CUnzipper* archive, const wchar_t* path, std::string& bytes);

inline constexpr COLORREF kNoBackground = 0xFFFFFFFF;

// Never replaces a bitmap already held. Without an archive only BMP files
// load; from an archive the picture is rendered over the background colour.
bool LoadSkinBitmap(HBITMAP& bitmap, const wchar_t* path, COLORREF background, CUnzipper* archive);
// An OLE picture of the bytes (a reference for the caller), null on failure.
IPicture* LoadPictureFromMemory(const void* bytes, size_t length);
// The picture's size in pixels from its HIMETRIC size.
SIZE PictureSizeInPixels(IPicture* picture);
bool RenderPictureToBitmap(HBITMAP& bitmap, IPicture* picture, COLORREF background);
