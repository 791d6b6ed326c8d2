/*
 * Turns test streams into what a decoder test feeds: the bytes of a fixture, a media type that
 * carries the codec headers, and the stream cut into pictures with display times. Mpeg2Type and
 * SplitMpeg2 work on the same whole stream, which has to begin with a sequence header. The types
 * hold a fixed aspect ratio rather than one read from the stream.
 */
#include "player/filters/video/testing/video_decoder_fixtures.h"

#include <dvdmedia.h>

#include <cstring>

#include "platform/dshow/testkit/fixtures.h"

namespace vaz::video::testing {

std::vector<BYTE> ReadFixture(const wchar_t* name)
{
    // A file that can't be opened gives an empty vector, not an error, so a test has to check for
    // it.
    const std::wstring path = vaz::dshow::testkit::FixturePath(name);
    std::vector<BYTE> data;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return data;
    LARGE_INTEGER size = {};
    GetFileSizeEx(f, &size);
    data.resize(size_t(size.QuadPart));
    DWORD read = 0;
    ReadFile(f, data.data(), DWORD(data.size()), &read, nullptr);
    // Cut to what was really read: a failed read leaves an empty vector instead of a block of
    // zeros.
    data.resize(read);
    CloseHandle(f);
    return data;
}

CMediaType Mpeg2Type(const std::vector<BYTE>& stream, REFERENCE_TIME frameDuration)
{
    // Sequence header and its extension: up to the first GOP or picture start code.
    size_t end = 4;
    while (end + 4 <= stream.size() && !(stream[end] == 0 && stream[end + 1] == 0 && stream[end + 2] == 1 &&
                                         (stream[end + 3] == 0xB8 || stream[end + 3] == 0x00)))
        end++;
    // Width and height are 12 bits each right after the start code. Bytes 2D 02 40 give 0x2D0 =
    // 720 and 0x240 = 576.
    const int width = (stream[4] << 4) | (stream[5] >> 4);
    const int height = ((stream[5] & 15) << 8) | stream[6];
    CMediaType mt;
    mt.majortype = MEDIATYPE_Video;
    mt.subtype = MEDIASUBTYPE_MPEG2_VIDEO;
    mt.formattype = FORMAT_MPEG2Video;
    // Counted from the header field's offset, since sizeof(MPEG2VIDEOINFO) already includes the
    // field's first DWORD.
    const ULONG len = ULONG(offsetof(MPEG2VIDEOINFO, dwSequenceHeader) + end);
    auto* mvi = reinterpret_cast<MPEG2VIDEOINFO*>(mt.AllocFormatBuffer(len));
    memset(mvi, 0, len);
    mvi->hdr.AvgTimePerFrame = frameDuration;
    mvi->hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    mvi->hdr.bmiHeader.biWidth = width;
    mvi->hdr.bmiHeader.biHeight = height;
    mvi->hdr.dwPictAspectRatioX = 4;
    mvi->hdr.dwPictAspectRatioY = 3;
    mvi->cbSequenceHeader = DWORD(end);
    memcpy(mvi->dwSequenceHeader, stream.data(), end);
    return mt;
}

CMediaType Vih2Type(const GUID& subtype, DWORD compression, int width, int height, const std::vector<BYTE>& extra,
                    REFERENCE_TIME frameDuration)
{
    CMediaType mt;
    mt.majortype = MEDIATYPE_Video;
    mt.subtype = subtype;
    mt.formattype = FORMAT_VideoInfo2;
    const ULONG len = ULONG(sizeof(VIDEOINFOHEADER2) + extra.size());
    BYTE* p = mt.AllocFormatBuffer(len);
    memset(p, 0, len);
    auto* vih = reinterpret_cast<VIDEOINFOHEADER2*>(p);
    vih->AvgTimePerFrame = frameDuration;
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = width;
    vih->bmiHeader.biHeight = height;
    vih->bmiHeader.biCompression = compression;
    vih->dwPictAspectRatioX = 16;
    vih->dwPictAspectRatioY = 9;
    if (!extra.empty())
        memcpy(p + sizeof(VIDEOINFOHEADER2), extra.data(), extra.size());
    return mt;
}

std::vector<Mpeg2Unit> SplitMpeg2(const std::vector<BYTE>& s, REFERENCE_TIME frameDuration)
{
    std::vector<Mpeg2Unit> units;
    size_t unitStart = 0;
    bool inPicture = false;
    int gopBase = 0, gopCount = 0;
    for (size_t i = 0; i + 6 <= s.size(); i++) {
        if (!(s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1))
            continue;
        const int code = s[i + 3];
        if (code == 0xB3 || code == 0xB8 || code == 0x00) {
            if (inPicture && (code != 0x00 || true)) {
                units.back().size = i - units.back().offset;
                inPicture = false;
                // Moves only when a picture closes, so a sequence header, GOP header and picture
                // header in a row share one unit that starts at the first of them.
                unitStart = i;
            }
            if (code == 0xB8) {
                // Temporal references restart with each GOP, so the pictures counted so far become
                // the base. After a GOP of 12, reference 2 gives 14 frame durations.
                gopBase += gopCount;
                gopCount = 0;
            }
            if (code == 0x00) {
                Mpeg2Unit u;
                u.offset = unitStart;
                const int tr = (s[i + 4] << 2) | (s[i + 5] >> 6);
                u.codingType = (s[i + 5] >> 3) & 7;
                u.start = REFERENCE_TIME(gopBase + tr) * frameDuration;
                units.push_back(u);
                gopCount++;
                inPicture = true;
            }
        }
    }
    // No start code follows the last picture, so it takes the rest of the stream.
    if (inPicture)
        units.back().size = s.size() - units.back().offset;
    return units;
}

}  // namespace vaz::video::testing
