#include "player/library/playlist/playlist_skin_part.h"

namespace OvMMPlayer {

namespace {
PlayListSkinSource g_source = nullptr;
}

void SetPlayListSkinSource(PlayListSkinSource source)
{
    g_source = source;
}

bool GetPlayListSkinPart(PlayListSkinPart& part)
{
    part = PlayListSkinPart();
    return g_source && g_source(part);
}

bool BuiltInPlayListSkinPart(PlayListSkinPart& part)
{
    part = PlayListSkinPart();
    return true;
}

}  // namespace OvMMPlayer
