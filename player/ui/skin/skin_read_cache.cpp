/*
 * Remembers read results per archive and path, the read flag included; a thread-local pointer
 * leads to the outermost cache.
 */
#include "player/ui/skin/skin_read_cache.h"

namespace {

thread_local SkinReadCache* t_current = nullptr;

}  // namespace

SkinReadCache::SkinReadCache()
{
    if (!t_current) {
        t_current = this;
        open_ = true;
    }
}

SkinReadCache::~SkinReadCache()
{
    if (open_)
        t_current = nullptr;
}

SkinReadCache* SkinReadCache::Current()
{
    return t_current;
}

// The result points into a map node, which stays put when other entries are added.
const std::pair<bool, std::string>* SkinReadCache::Find(CUnzipper* archive, const std::wstring& path) const
{
    auto it = reads_.find({archive, path});
    return it == reads_.end() ? nullptr : &it->second;
}

void SkinReadCache::Keep(CUnzipper* archive, const std::wstring& path, bool read, const std::string& bytes)
{
    reads_[{archive, path}] = {read, bytes};
}
