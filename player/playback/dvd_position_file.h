// "DVDPosition.bmk": a compound file with one stream per disc (named by the
// disc key) holding the navigator state as OleSaveToStream writes it.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <string>

namespace OvMMPlayer::Player {

class DvdPositionFile {
public:
    explicit DvdPositionFile(std::wstring path) : path_(std::move(path)) {}
    // The file in the data folder.
    static DvdPositionFile Default();

    // Writes the state into the key's stream; the file is created only when
    // it is missing, and the other discs' streams stay.
    bool Save(const std::wstring& key, IDvdState* state);
    // The key's stored state, only when its stream holds an object of the
    // class of `current` (the navigator's own state).
    HRESULT Load(const std::wstring& key, IDvdState* current, IDvdState** state);
    bool Delete(const std::wstring& key);

    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

}  // namespace OvMMPlayer::Player
