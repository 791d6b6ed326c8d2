// Bookmark thumbnails as bitmap menu items, kept until their menu closes.
#include "player/ui/menus/menu_generator.h"

#include <memory>
#include <vector>

#include "platform/mfcwin/gdi.h"
#include "player/library/bookmarks.h"

namespace OvMMPlayer {

namespace {

std::vector<std::unique_ptr<CBitmap>>& Kept()
{
    static std::vector<std::unique_ptr<CBitmap>> bitmaps;
    return bitmaps;
}

}  // namespace

bool MenuGenerator::RenderThumbnailBitmap(CBitmap& bitmap, const unsigned char* bytes, int length, const wchar_t* text)
{
    if (!bytes || length < 1)
        return false;
    // Decoded from the bytes in memory: no temporary file.
    const ThumbnailBlob blob(bytes, length);
    return RenderBookmarkThumbnail(&blob, bitmap, text);
}

void MenuGenerator::KeepThumbnail(CBitmap* bitmap)
{
    Kept().emplace_back(bitmap);
}

void MenuGenerator::FreeBookmarkThumbnails()
{
    Kept().clear();
}

int MenuGenerator::GetThumbnailCount()
{
    return static_cast<int>(Kept().size());
}

}  // namespace OvMMPlayer
