// Decoding channels of the stand-in audio library: WAV and MP3 files, and a
// tone for network addresses (it has no network decoder).
#pragma once

#include <windows.h>

#include <memory>

#include "platform/bass/bass.h"

class BassChannel {
public:
    virtual ~BassChannel() = default;
    // Bytes decoded into `buffer`; 0 at the end of the data.
    virtual DWORD Read(BYTE* buffer, DWORD length) = 0;
    virtual bool Seek(QWORD bytePosition) = 0;

    DWORD freq = 0, chans = 0, flags = 0, ctype = 0, origres = 0;
    QWORD length = QWORD(-1);  // decoded bytes; -1 when unknown
    QWORD position = 0;
};

// Null when the file cannot be opened or is not a WAV or MP3 file.
std::unique_ptr<BassChannel> OpenFileChannel(const wchar_t* path);
// Half a second of tone, then no data, length unknown: a stalled live stream.
std::unique_ptr<BassChannel> OpenToneChannel();
