// The media kind of a path or URL: the number that selects the filter
// builder of a source. Decided by the URL scheme, the extension confirmed by
// a probe of the file's bytes, the probes of all kinds, then the extension.
#pragma once

#include <cstdint>

class CFile;

typedef int32_t MediaKind;

enum : MediaKind {
    kMediaKindAvi = 0,
    kMediaKindAsf = 1,
    kMediaKindWmf = 2,
    kMediaKindAsx = 3,
    kMediaKindMatroska = 4,
    kMediaKindMov = 5,
    kMediaKindOgg = 6,
    kMediaKindFlac = 7,
    kMediaKindMp4 = 8,
    kMediaKindMpeg2PS = 9,
    kMediaKindMpeg2TS = 10,
    kMediaKindMpeg1 = 11,
    kMediaKindFlv = 12,
    kMediaKindRmf = 13,
    kMediaKindDmSkm = 14,
    kMediaKindSwf = 15,
    kMediaKindUnknown = 16,
    kMediaKindFileSource = 17,
    kMediaKindUrl = 18,
    kMediaKindMmsUrl = 19,
    kMediaKindShoutcast = 20,
};

MediaKind DetectMediaKind(const wchar_t* path);
// The row (0 to 14) whose extensions hold the path's extension, else 16.
MediaKind GetMediaKindByExtension(const wchar_t* path);
// Runs the probe of kind 0 to 15 on the file; false when it cannot be opened.
bool ProbeMediaKind(MediaKind kind, const wchar_t* path);

// The content probes; each reads the open file from offset 0 and throws the
// file class's exception on a read or seek error.
bool ProbeAvi(CFile& file);
bool ProbeAsf(CFile& file);
bool ProbeWmf(CFile& file);
bool ProbeAsx(CFile& file);
bool ProbeMatroska(CFile& file);
bool ProbeMov(CFile& file);
bool ProbeOgg(CFile& file);
bool ProbeFlac(CFile& file);
bool ProbeMp4(CFile& file);
bool ProbeMpeg2PS(CFile& file);
bool ProbeMpeg2TS(CFile& file);
bool ProbeMpeg1(CFile& file);
bool ProbeFlv(CFile& file);
bool ProbeRmf(CFile& file);
bool ProbeDmSkm(CFile& file);
bool ProbeSwf(CFile& file);
