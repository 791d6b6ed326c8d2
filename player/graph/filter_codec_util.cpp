#include "player/graph/filter_codec_util.h"

#include "framework/threading/singleton.h"

FilterCodecUtil* GetFilterCodecUtil()
{
    return Singleton<FilterCodecUtil>::Instance();
}
