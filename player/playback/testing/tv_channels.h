// A channel record of the channel store, as the channel tests write them.
#pragma once

#include "player/playback/tv_channel_store.h"

namespace PlaybackTest {

inline TVChannel MakeTVChannel(bool cable, bool digital, int physical, int major, int minor, int type,
                               const wchar_t* name, const wchar_t* number)
{
    TVChannel c;
    c.is_cable = cable;
    c.is_digital = digital;
    c.physical_channel = physical;
    c.virtual_channel = major;
    c.virtual_channel_sub = minor;
    c.type = type;
    c.name = name;
    c.channel_name = number;
    return c;
}

}  // namespace PlaybackTest
