/*
 * Turns the sample description of an MP4 track into the DirectShow media types that fit it.
 * BuildMp4MediaTypes goes by the parsed description if there is one and otherwise reads the raw
 * entries in the track's atoms, trying avc1 before the rest. The builder helpers each fill one
 * format block and hand back a type without a format when it cannot be allocated. For MPEG-1 and
 * MPEG-2 video and for MPEG audio, the header of the first sample is then read from the file and,
 * if readable, replaces the type built from the container.
 */
#include "splitters/mp4/mp4_media_types.h"

#include <windows.h>
#include <mmreg.h>
#include <dvdmedia.h>
#include <uuids.h>

#include <algorithm>
#include <cctype>

#include "platform/mp4/ap4_entries.h"
#include "platform/dshow/subtitle_media_types.h"

namespace {
// Codec data beside a video format at most (far above any real decoder configuration).
constexpr size_t kMaxFormatExtra = 16u << 20;

// An atom type has its first character in the highest byte and a FOURCC has it in the lowest, so
// the bytes are reversed: avc1 goes from 0x61766331 to 0x31637661.
DWORD FourccOf(AP4_Atom_Type t)
{
    return MAKEFOURCC(BYTE(t >> 24), BYTE(t >> 16), BYTE(t >> 8), BYTE(t));
}

// Changes the four characters one at a time. The BYTE cast keeps each value within 0 to 255, the
// range that tolower and toupper accept; digits and spaces stay as they are.
DWORD CaseOf(DWORD code, int (*change)(int))
{
    DWORD out = 0;
    for (int i = 0; i < 4; i++)
        out |= DWORD(BYTE(change(BYTE(code >> (8 * i))))) << (8 * i);
    return out;
}

// The codec data follows directly behind the header. biSize covers the bare bitmap header only, so
// the length of that data has to come from the size of the whole format block.
CMediaType VideoInfoType(const GUID& subtype, DWORD compression, LONG width, LONG height, DWORD bitrate,
                         const std::vector<AP4_UI08>& extra)
{
    CMediaType mt;
    mt.majortype = MEDIATYPE_Video;
    mt.subtype = subtype;
    mt.formattype = FORMAT_VideoInfo;
    // Sizes come from the file: one that does not fit, or an allocation that fails, leaves no format.
    if (extra.size() > kMaxFormatExtra)
        return mt;
    // The cap checked above keeps this sum well within a ULONG.
    ULONG size = ULONG(sizeof(VIDEOINFOHEADER) + extra.size());
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(size));
    if (!vih)
        return mt;
    memset(vih, 0, size);
    vih->dwBitRate = bitrate;
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = width;
    vih->bmiHeader.biHeight = height;
    vih->bmiHeader.biCompression = compression;
    if (!extra.empty())
        memcpy(vih + 1, extra.data(), extra.size());
    return mt;
}

// The sequence header takes the place of the structure's trailing dwSequenceHeader member. That is
// why the size counts from the member's offset and not from sizeof.
CMediaType Mpeg2InfoType(DWORD fourcc, LONG width, LONG height, const BYTE* header, size_t headerSize)
{
    CMediaType mt;
    mt.majortype = MEDIATYPE_Video;
    mt.subtype = FOURCCMap(fourcc);
    mt.formattype = FORMAT_MPEG2Video;
    if (headerSize > kMaxFormatExtra)
        return mt;
    ULONG size = ULONG(FIELD_OFFSET(MPEG2VIDEOINFO, dwSequenceHeader) + headerSize);
    auto* vi = reinterpret_cast<MPEG2VIDEOINFO*>(mt.AllocFormatBuffer(size));
    if (!vi)
        return mt;
    memset(vi, 0, size);
    vi->hdr.rcSource = {0, 0, width, height};
    vi->hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vi->hdr.bmiHeader.biWidth = width;
    vi->hdr.bmiHeader.biHeight = height;
    vi->hdr.bmiHeader.biPlanes = 1;
    vi->hdr.bmiHeader.biBitCount = 24;
    vi->hdr.bmiHeader.biCompression = fourcc;
    // Readers take the header's length from here, not from the block size. With no header the copy
    // is skipped, as the pointer may then be null.
    vi->cbSequenceHeader = DWORD(headerSize);
    if (headerSize)
        memcpy(vi->dwSequenceHeader, header, headerSize);
    return mt;
}

CMediaType WaveType(const GUID& subtype, WORD tag, WORD channels, DWORD rate, WORD bits, DWORD avgBytes,
                    WORD blockAlign, const std::vector<AP4_UI08>& extra)
{
    CMediaType mt;
    mt.majortype = MEDIATYPE_Audio;
    mt.subtype = subtype;
    mt.formattype = FORMAT_WaveFormatEx;
    // cbSize is a 16-bit field, so longer codec data is cut to 65535 bytes and the block is sized
    // to match.
    size_t extraSize = std::min<size_t>(extra.size(), 0xFFFF);
    ULONG size = ULONG(sizeof(WAVEFORMATEX) + extraSize);
    auto* wfe = reinterpret_cast<WAVEFORMATEX*>(mt.AllocFormatBuffer(size));
    if (!wfe)
        return mt;
    memset(wfe, 0, size);
    wfe->wFormatTag = tag;
    wfe->nChannels = channels;
    wfe->nSamplesPerSec = rate;
    wfe->wBitsPerSample = bits;
    wfe->nAvgBytesPerSec = avgBytes;
    wfe->nBlockAlign = blockAlign;
    wfe->cbSize = WORD(extraSize);
    if (extraSize)
        memcpy(wfe + 1, extra.data(), extraSize);
    return mt;
}

// Language and name are cut to 3 and 255 characters. strncpy and wcsncpy add no terminator to a
// longer input, so the zeroing beforehand matters.
CMediaType SubtitleType(const GUID& subtype, const std::wstring& name, const std::string& language)
{
    CMediaType mt;
    mt.majortype = SubtitleMajorType;
    mt.subtype = subtype;
    mt.formattype = SubtitleInfoFormat;
    auto* si = reinterpret_cast<SubtitleInfoBlock*>(mt.AllocFormatBuffer(sizeof(SubtitleInfoBlock)));
    if (!si)
        return mt;
    memset(si, 0, sizeof(*si));
    // Points just behind the block, where header data would begin; none is added here.
    si->headerOffset = sizeof(SubtitleInfoBlock);
    strncpy(si->isoLanguage, language.c_str(), 3);
    wcsncpy(si->trackName, name.c_str(), 255);
    return mt;
}

// The type the first sample's own header gives, when it can be read.
void RefineFromFirstSample(const AP4_Sample& first, CMP4SplitterFile& file, bool video, CMediaType& mt)
{
    // Looks at no more than the first 64 KiB of the sample; an empty sample leaves the type alone.
    const int size = int(std::min<AP4_Size>(first.GetSize(), 65536));
    if (size == 0)
        return;
    // The read position belongs to the caller, so it is put back whether or not a header was
    // found.
    const int64_t pos = file.GetPos();
    file.Seek(int64_t(first.GetOffset()));
    CMediaType better;
    CBaseSplitterFileEx::SeqHeader seq;
    CBaseSplitterFileEx::MpaHeader mpa;
    // The header's type replaces mt as a whole, format block included, and only on success, so a
    // failed read cannot leave a half-changed type.
    if (video ? file.ReadVideoSequenceHeader(seq, size, &better) : file.ReadMpegAudioHeader(mpa, size, &better))
        mt = better;
    file.Seek(pos);
}

// The stream type is tested first and the object type second. An object type not listed here adds
// nothing, which leaves the track without a media type.
void FromMpegDescription(const AP4_Track& track, const AP4_Sample& first, CMP4SplitterFile& file,
                         const AP4_MpegSampleDescription& d, const std::wstring& name, const std::string& language,
                         std::vector<CMediaType>& out)
{
    const std::vector<AP4_UI08>& dsi = d.GetDecoderInfo();
    AP4_UI08 ot = d.GetObjectTypeId();
    if (d.GetStreamType() == AP4_MpegSampleDescription::STREAM_VIDEO) {
        const auto& v = static_cast<const AP4_MpegVideoSampleDescription&>(d);
        LONG w = v.GetWidth(), h = v.GetHeight();
        if (ot == 0x20) {
            // The same format is listed under both spellings because subtypes are compared
            // exactly, and a decoder may accept just one of them.
            out.push_back(Mpeg2InfoType(MAKEFOURCC('m', 'p', '4', 'v'), w, h, dsi.data(), dsi.size()));
            out.push_back(Mpeg2InfoType(MAKEFOURCC('M', 'P', '4', 'V'), w, h, dsi.data(), dsi.size()));
        } else if ((ot >= 0x60 && ot <= 0x65) || ot == 0x6A) {
            CMediaType mt = VideoInfoType(ot == 0x6A ? MEDIASUBTYPE_MPEG1Payload : MEDIASUBTYPE_MPEG2_VIDEO, 0, w, h,
                                          d.GetAvgBitrate(), dsi);
            RefineFromFirstSample(first, file, true, mt);
            out.push_back(mt);
        }
    } else if (d.GetStreamType() == AP4_MpegSampleDescription::STREAM_AUDIO) {
        const auto& a = static_cast<const AP4_MpegAudioSampleDescription&>(d);
        WORD channels = a.GetChannelCount();
        if (ot == 0x40 || ot == 0x66 || ot == 0x67 || ot == 0x68) {
            // The channel count in the decoder data is preferred to the one in the sample entry.
            // It sits in bits 3 to 6 of the second byte: 0x10 gives 2 channels.
            if (dsi.size() >= 2)
                channels = WORD((dsi[1] >> 3) & 15);
            // The description gives bits per second and the wave format wants bytes, so 128000
            // becomes 16000.
            out.push_back(WaveType(FOURCCMap(0xFF), 0xFF, channels, a.GetSampleRate(), a.GetSampleSize(),
                                   d.GetAvgBitrate() / 8, 0, dsi));
        } else if (ot == 0x69 || ot == 0x6B) {
            CMediaType mt = WaveType(FOURCCMap(0x55), 0x55, channels, a.GetSampleRate(), a.GetSampleSize(),
                                     d.GetAvgBitrate() / 8, 0, dsi);
            RefineFromFirstSample(first, file, false, mt);
            out.push_back(mt);
        }
    } else if (ot == 0xE0 && dsi.size() >= 64) {
        out.push_back(SubtitleType(VobSubSubtype, name, language));
    }
}

// Builds types whose sequence header is the list of parameter sets from the avcC atom. Without
// that atom nothing is added.
void AppendAvcTypes(const AP4_Track& track, const AP4_Atom& avc1, std::vector<CMediaType>& out)
{
    const AP4_Atom* avcC = avc1.GetChild(AP4_ATOM_TYPE("avcC"));
    if (!avcC)
        return;
    AP4_VisualSampleEntry e(avc1);
    std::vector<AP4_UI08> p = AP4_Payload(avcC);
    // Parameter sets, each with its 16-bit length, sequence sets first.
    std::vector<BYTE> header;
    // Byte 5 holds the number of sequence sets in its low five bits, and the second pass starts at
    // the count of picture sets right after them. A count byte of 0xE1 means one set; if its
    // length bytes are 00 19, then 27 bytes are copied, the length included.
    size_t pos = 5;
    for (int pass = 0; pass < 2 && pos < p.size(); pass++) {
        int count = p[pos] & 0x1F;
        size_t at = pos + 1;
        for (int i = 0; i < count; i++) {
            if (at + 2 > p.size())
                break;
            size_t len = (size_t(p[at]) << 8) | p[at + 1];
            // The length comes from the file, so a set that would run past the atom ends the pass,
            // and the sets copied before it are kept.
            if (at + 2 + len > p.size())
                break;
            header.insert(header.end(), p.begin() + ptrdiff_t(at), p.begin() + ptrdiff_t(at + 2 + len));
            at += 2 + len;
        }
        pos = at;
    }
    for (DWORD fourcc : {MAKEFOURCC('a', 'v', 'c', '1'), MAKEFOURCC('A', 'V', 'C', '1')}) {
        CMediaType mt = Mpeg2InfoType(fourcc, e.width, e.height, header.data(), header.size());
        auto* vi = reinterpret_cast<MPEG2VIDEOINFO*>(mt.pbFormat);
        // The average is taken over the gaps between samples: 25 samples in 1000 ms give 10000000
        // / 24 = 416666. A single sample has no gap and would divide by zero.
        if (track.GetSampleCount() > 1)
            vi->hdr.AvgTimePerFrame = REFERENCE_TIME(track.GetDurationMs() * 10000 / (track.GetSampleCount() - 1));
        if (p.size() >= 5) {
            vi->dwProfile = p[1];
            vi->dwLevel = p[3];
            // For AVC this field holds the size in bytes of the length before each NAL unit. The
            // file stores it less one in the low two bits, so 0xFF gives 4.
            vi->dwFlags = (p[4] & 3) + 1;
        }
        out.push_back(mt);
    }
}

// Used when the description was not parsed. The first valid entry decides and ends the walk.
// Tracks that are neither video nor sound add nothing.
void AppendEntryTypes(const AP4_Track& track, const AP4_Atom& stsd, std::vector<CMediaType>& out)
{
    for (const auto& entry : stsd.GetChildren()) {
        DWORD code = Mp4EntryCode(entry->GetType());
        if (track.GetType() == AP4_Track::TYPE_VIDEO) {
            AP4_VisualSampleEntry v(*entry);
            if (!v.valid)
                continue;
            // The file's own spelling comes first, then the lower and upper case forms where they
            // differ: SVQ3 yields SVQ3 and svq3.
            std::vector<DWORD> codes = {code};
            for (DWORD c : {CaseOf(code, ::tolower), CaseOf(code, ::toupper)})
                if (c != code)
                    codes.push_back(c);
            for (DWORD c : codes)
                out.push_back(VideoInfoType(FOURCCMap(c), c, v.width, v.height, 0, v.extra));
            return;
        }
        if (track.GetType() == AP4_Track::TYPE_AUDIO) {
            AP4_AudioSampleEntry a(*entry);
            if (!a.valid)
                continue;
            // A code below 0x10000 is a wave format tag and goes into the format as it is; a
            // FOURCC does not fit the 16-bit field, so the tag is 0 and the subtype alone tells
            // the codec. Entries of versions other than 1 get a block size of 0.
            out.push_back(WaveType(FOURCCMap(code), WORD(code < 0x10000 ? code : 0), a.channelCount, a.GetSampleRate(),
                                   a.sampleSize, 0, WORD(a.version == 1 ? a.bytesPerFrame : 0), a.extra));
            return;
        }
    }
}
}  // namespace

// Gives either a wave format tag or a FOURCC. Types starting with the letters ms carry the tag in
// their low 16 bits, so 0x6D730011 gives 0x11.
DWORD Mp4EntryCode(AP4_Atom_Type type)
{
    if ((type >> 16) == (AP4_Atom_Type('m') << 8 | 's'))
        return type & 0xFFFF;
    if (type == AP4_ATOM_TYPE(".mp3"))
        return 0x55;
    // Both spellings of the type lead to one tag, so the same decoders are offered for either.
    if (type == AP4_ATOM_TYPE("ac-3") || type == AP4_ATOM_TYPE("sac3"))
        return 0x2000;
    return FourccOf(type);
}

// Once a description is found the raw entries are not consulted, even if it yields no type. The
// result can therefore be empty, which callers must allow for.
std::vector<CMediaType> BuildMp4MediaTypes(const AP4_Track& track, const AP4_Sample& first, CMP4SplitterFile& file,
                                           const std::wstring& name, const std::string& language)
{
    std::vector<CMediaType> out;
    AP4_SampleDescription* d = track.GetSampleDescription(first.GetDescriptionIndex());
    // A protected track is typed by the description it wraps. If that is null, the raw entries are
    // used below.
    if (d && d->GetType() == AP4_SampleDescription::TYPE_PROTECTED)
        d = static_cast<AP4_ProtectedSampleDescription*>(d)->GetOriginalSampleDescription();
    if (d) {
        if (d->GetType() == AP4_SampleDescription::TYPE_MPEG)
            FromMpegDescription(track, first, file, *static_cast<AP4_MpegSampleDescription*>(d), name, language, out);
        else if (d->GetType() == AP4_SampleDescription::TYPE_GENERIC)
            out.push_back(SubtitleType(StyledTextSubtype, name, language));
        return out;
    }
    const AP4_Atom* trak = track.GetTrakAtom();
    // avc1 is looked for first because AppendEntryTypes would treat it as ordinary video and not
    // unpack its parameter sets.
    if (const AP4_Atom* avc1 = trak->FindChild("mdia/minf/stbl/stsd/avc1"))
        AppendAvcTypes(track, *avc1, out);
    else if (const AP4_Atom* stsd = trak->FindChild("mdia/minf/stbl/stsd"))
        AppendEntryTypes(track, *stsd, out);
    return out;
}
