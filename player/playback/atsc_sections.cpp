#include "player/playback/atsc_sections.h"

namespace OvMMPlayer::Player {

namespace {

// transport_stream_id (2), version and flags, section_number,
// last_section_number, protocol_version, num_channels_in_section.
constexpr size_t kTableFields = 7;
constexpr int kShortNameUnits = 7;
// short_name, then 4 reserved bits, major (10), minor (10), modulation (8).
constexpr size_t kChannelFields = kShortNameUnits * 2 + 4;

}  // namespace

DWORD SectionBitReader::Read(int n)
{
    if (n <= 0)
        return 0;
    while (held_ < n) {
        window_ = (window_ << 8) | (next_ < end_ ? *next_++ : 0);
        held_ += 8;
    }
    held_ -= n;
    return (window_ >> held_) & ((1u << n) - 1);
}

bool ReadFirstVirtualChannel(const BYTE* body, size_t size, VirtualChannel& channel)
{
    if (!body || size < kTableFields + kChannelFields || body[kTableFields - 1] == 0)
        return false;
    SectionBitReader reader(body + kTableFields, size - kTableFields);
    channel.shortName.clear();
    bool ended = false;
    for (int i = 0; i < kShortNameUnits; ++i) {
        const wchar_t unit = static_cast<wchar_t>(reader.Read(16));
        ended = ended || unit == 0;
        if (!ended)
            channel.shortName += unit;
    }
    reader.Read(4);
    channel.major = static_cast<int>(reader.Read(10));
    channel.minor = static_cast<int>(reader.Read(10));
    channel.modulation = static_cast<int>(reader.Read(8));
    return true;
}

}  // namespace OvMMPlayer::Player
