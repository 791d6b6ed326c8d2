// Clip-information (.clpi) and playlist (.mpls) files of high-definition
// discs: the stream table of a clip, and the clips a playlist strings together.
#pragma once

#include <windows.h>

#include <vector>

#include "splitters/base/multi_files.h"

struct ClipStream {
    WORD pid = 0;
    DWORD codingType = 0;
    char languageCode[4] = {};
    LCID lcid = 0;
    DWORD videoFormat = 0, frameRate = 0, aspectRatio = 0;
    DWORD channelLayout = 0;
    DWORD sampleRate = 0;  // 12: 192 kHz over a 48 kHz core, 14: 96 kHz over 48 kHz
};

class ClipInfoFile {
public:
    ClipInfoFile() = default;
    ~ClipInfoFile() { Close(); }
    ClipInfoFile(const ClipInfoFile&) = delete;
    ClipInfoFile& operator=(const ClipInfoFile&) = delete;

    HRESULT LoadClipInfo(LPCWSTR path);
    const ClipStream* FindClipStream(WORD pid) const;
    bool IsDiscClip() const { return m_disc; }
    void Reset()
    {
        m_streams.clear();
        m_disc = false;
    }
    const std::vector<ClipStream>& Streams() const { return m_streams; }
    // Appends the play items; S_FALSE when a clip occurs twice.
    HRESULT LoadPlaylist(LPCWSTR path, REFERENCE_TIME& duration, std::vector<PartListEntry>& parts);

private:
    HRESULT OpenAndRead(LPCWSTR path, std::vector<BYTE>& bytes);
    void Close();

    DWORD m_sequenceInfoAddress = 0;
    DWORD m_programInfoAddress = 0;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::vector<ClipStream> m_streams;
    bool m_disc = false;
};
