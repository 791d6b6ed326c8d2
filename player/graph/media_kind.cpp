/*
 * Decides which media kind a path or URL has. DetectMediaKind settles mms, http, ftp and rtsp
 * addresses by their scheme without opening anything. For the rest it lets the extension pick a
 * table row, asks that row's probe, then tries the other searched rows in order on one open file.
 * A row's index is its MediaKind value, so the order of MediaKindTable matters to both lookups. An
 * extension that no probe confirms is still the answer, provided the file can be opened.
 */
#include "player/graph/media_kind.h"

#include "platform/mfc/afxfile.h"

#include <shlwapi.h>

#include <cwctype>
#include <string>

namespace {

using Probe = bool (*)(CFile&);

struct MediaKindRow {
    // A row with four extensions has no null, and there the array bound ends the search.
    const wchar_t* extensions[4];  // lower case, without the dot; the list ends at the first null
    Probe probe;
};

// One row per kind 0 to 15, in kind order. "mov" stands in rows 5 and 8;
// the extension search meets row 5 first.
const MediaKindRow MediaKindTable[16] = {
    {{L"avi", L"svi"}, ProbeAvi},
    {{L"asf", L"wmv", L"wma"}, ProbeAsf},
    {{L"wmf"}, ProbeWmf},
    {{L"asx"}, ProbeAsx},
    {{L"mkv"}, ProbeMatroska},
    {{L"mov"}, ProbeMov},
    {{L"ogm", L"ogg", L"vorbis"}, ProbeOgg},
    {{L"flac"}, ProbeFlac},
    {{L"mp4", L"skm", L"mov"}, ProbeMp4},
    {{L"vob"}, ProbeMpeg2PS},
    {{L"trp", L"ts", L"tp", L"m2ts"}, ProbeMpeg2TS},
    {{L"mpeg", L"mpg"}, ProbeMpeg1},
    {{L"flv"}, ProbeFlv},
    {{L"rm", L"ra"}, ProbeRmf},
    {{L"dmskm"}, ProbeDmSkm},
    {{L"swf"}, ProbeSwf},
};
constexpr MediaKind kSearchedRows = 15;  // the Flash movie is never taken by extension

bool OpenForProbe(CFile& file, const wchar_t* path)
{
    // Other openers are denied nothing, so probing does not lock a file that is in use; a null or
    // empty path fails before Open.
    return path && *path && file.Open(path, CFile::modeRead | CFile::shareDenyNone);
}

bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    return _wcsicmp(a.c_str(), b) == 0;
}

}  // namespace

MediaKind GetMediaKindByExtension(const wchar_t* path)
{
    if (!path)
        return kMediaKindUnknown;
    std::wstring ext = PathFindExtensionW(path);
    const size_t last = ext.find_last_not_of(L'.');
    ext = last == std::wstring::npos ? std::wstring() : ext.substr(0, last + 1);
    ext.erase(0, ext.find_first_not_of(L'.'));
    for (wchar_t& c : ext)
        c = static_cast<wchar_t>(std::towlower(c));
    if (ext.empty())
        return kMediaKindUnknown;
    for (MediaKind row = 0; row < kSearchedRows; ++row) {
        for (const wchar_t* slot : MediaKindTable[row].extensions) {
            if (!slot)
                break;
            if (ext == slot)
                return row;
        }
    }
    return kMediaKindUnknown;
}

bool ProbeMediaKind(MediaKind kind, const wchar_t* path)
{
    // The table is indexed by kind, so this test must come first; 15 passes here although the
    // searches stop at 14.
    if (kind < 0 || kind > kMediaKindSwf)
        return false;
    CFile file;
    if (!OpenForProbe(file, path))
        return false;
    try {
        const bool accepted = MediaKindTable[kind].probe(file);
        file.Close();
        return accepted;
    } catch (CFileException* e) {
        // MFC throws this exception by pointer, so the handler must Delete it; Abort closes the
        // file without throwing again.
        e->Delete();
        file.Abort();
        return false;
    }
}

MediaKind DetectMediaKind(const wchar_t* path)
{
    if (!path)
        return kMediaKindUnknown;
    const std::wstring text = path;
    const size_t scheme = text.find(L"://");
    if (scheme != std::wstring::npos) {
        const std::wstring name = text.substr(0, scheme);
        if (EqualsNoCase(name, L"mms"))
            return kMediaKindMmsUrl;
        if (EqualsNoCase(name, L"http") || EqualsNoCase(name, L"ftp") || EqualsNoCase(name, L"rtsp"))
            return kMediaKindUrl;
    }

    const MediaKind k = GetMediaKindByExtension(path);
    if (k != kMediaKindUnknown && ProbeMediaKind(k, path))
        return k;

    CFile file;
    if (!OpenForProbe(file, path))
        return kMediaKindUnknown;
    try {
        for (MediaKind i = 0; i < kSearchedRows; ++i) {
            if (i == k)
                continue;  // its probe already said no
            const bool accepted = MediaKindTable[i].probe(file);
            file.Seek(0, CFile::begin);
            if (accepted) {
                file.Close();
                return i;
            }
        }
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
    }
    return k;
}
