#include "overlay/skin/image_names.h"

#include "framework/threading/sync.h"

#include <deque>

using KW::System::Threading::Sync::CriticalSection;
using KW::System::Threading::Sync::ScopedLock;

namespace {

struct ImageTable {
    CriticalSection lock;
    std::deque<ImageName> entries;  // a deque keeps entry addresses stable
};

ImageTable& Table()
{
    static ImageTable table;
    return table;
}

}  // namespace

ImageRef RegisterImageName(const wchar_t* path)
{
    if (!path || !*path)
        return kNoImage;
    ImageTable& table = Table();
    ScopedLock lock(table.lock);
    for (const ImageName& entry : table.entries)
        if (entry.path == path)
            return ImageRefOf(entry);
    table.entries.push_back(ImageName{path});
    return ImageRefOf(table.entries.back());
}
