#include "player/graph/filter_codec_pool.h"

#include "framework/threading/singleton.h"

// The store's contents belong to the filter configuration; until it holds
// any, there is nothing to read or write.
bool FilterCodecPool::Load(bool)
{
    return false;
}
bool FilterCodecPool::Save(bool)
{
    return false;
}

FilterCodecPool* GetFilterCodecPool()
{
    return Singleton<FilterCodecPool>::Instance();
}
