#pragma once
// Skin pictures: BMP files from a skin folder, any picture the OLE loader
// reads from a skin archive, rendered into GDI bitmaps.
#include <windows.h>
#include <ocidl.h>

#include <cstdint>
#include <string>

class CUnzipper;

// Entries larger than this are not read, pictures and documents alike.
inline constexpr size_t kMaxSkinArchiveEntry = 0xA00000;
// The entry name of a path inside an archive: system code page, leading
// backslashes gone, backslashes made slashes.
std::string SkinArchiveEntryName(const wchar_t* path);
// One entry into memory, found by its name without regard to case; false
// when there is none, it is damaged or it is over the size cap.
bool ReadSkinArchiveEntry(CUnzipper* archive, const wchar_t* path, std::string& bytes);

// Pictures of more pixels than this are refused before they are decoded: a small file
// may declare a huge picture, and every widget that names it gets its own copy.
inline constexpr uint64_t kMaxSkinPicturePixels = 16u << 20;
// False when the header of a BMP, GIF, PNG or JPEG declares more than the cap, or no size.
bool SkinPictureFitsCap(const std::string& bytes);

inline constexpr COLORREF kNoBackground = 0xFFFFFFFF;

// Never replaces a bitmap already held. Without an archive only BMP files
// load; from an archive the picture is rendered over the background colour.
bool LoadSkinBitmap(HBITMAP& bitmap, const wchar_t* path, COLORREF background, CUnzipper* archive);
// An OLE picture of the bytes (a reference for the caller), null on failure.
IPicture* LoadPictureFromMemory(const void* bytes, size_t length);
// The picture's size in pixels from its HIMETRIC size.
SIZE PictureSizeInPixels(IPicture* picture);
bool RenderPictureToBitmap(HBITMAP& bitmap, IPicture* picture, COLORREF background);
