#pragma once
// One row of the playlist.
#include <string>

namespace OvMMPlayer {

struct PlayListEntry {
    enum Kind : int { kFile = 0, kUrl = 1, kOther = 2 };  // kOther: an address read from a PLS text

    int kind = kFile;
    std::wstring path;  // the entry's identity
    std::wstring title;
    bool playing = false;
};

}  // namespace OvMMPlayer
