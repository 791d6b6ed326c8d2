// Reading the ATSC virtual channel table: a most-significant-first bit
// reader over section bytes and the first channel of a table's first section.
#pragma once

#include <windows.h>

#include <string>

namespace OvMMPlayer::Player {

class SectionBitReader {
public:
    SectionBitReader(const BYTE* data, size_t size) : next_(data), end_(data + size) {}
    // The next n bits (n up to 24), most significant first; 0 for n = 0.
    // Bits past the end read as 0.
    DWORD Read(int n);

private:
    int held_ = 0;
    DWORD window_ = 0;
    const BYTE* next_;
    const BYTE* end_;
};

struct VirtualChannel {
    std::wstring shortName;
    int major = -1;
    int minor = -1;
    int modulation = 0;  // 1 analog, 2 64-QAM, 3 256-QAM, 4 8-VSB, 5 16-VSB
};

// The first channel of a section body (the bytes after table_id and
// section_length); false when the body is too short to hold it or lists
// no channel.
bool ReadFirstVirtualChannel(const BYTE* body, size_t size, VirtualChannel& channel);

}  // namespace OvMMPlayer::Player
