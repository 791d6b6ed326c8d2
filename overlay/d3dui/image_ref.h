// Widgets name their pictures by an image reference: the address of an entry
// of the overlay's table of image paths, or kNoImage.
#pragma once

#include <cstdint>
#include <string>

struct ImageName {
    std::wstring path;
};

using ImageRef = intptr_t;
constexpr ImageRef kNoImage = -1;

inline ImageRef ImageRefOf(const ImageName& entry) { return reinterpret_cast<ImageRef>(&entry); }
inline std::wstring ImagePathOf(ImageRef ref)
{
    return ref == kNoImage || ref == 0 ? std::wstring() : reinterpret_cast<const ImageName*>(ref)->path;
}
