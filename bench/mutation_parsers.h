#pragma once
// The mutation run's parsers beyond the containers: every file or reply the player is
// handed (skins, pictures, subtitles, playlists, settings, language and key files, the
// overlay link, web replies), each with a clean input made here and the program's own
// code that reads it.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mutation {

using Bytes = std::vector<BYTE>;

struct Parser {
    const char* name;
    const wchar_t* fileName;  // the damaged copy's name in the worker's folder
    bool text;                // token-level changes beside cuts, flips and bursts
    Bytes (*clean)();
    // True when the copy was read for what it holds, false when it was refused.
    bool (*read)(const std::wstring& path);
};

const std::vector<Parser>& Parsers();
const Parser* FindParser(const std::string& name);

// Once per worker before the first copy (COM, the program folder, the play view).
void PrepareWorker();
void EndWorker();

// For text formats: deep nesting, huge numbers or a long line, at a place of the seed.
Bytes MutateTokens(const Bytes& clean, uint64_t seed);

}  // namespace mutation
