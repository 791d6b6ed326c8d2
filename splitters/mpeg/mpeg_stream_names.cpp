// Descriptive stream names for the selection menus.
#include "splitters/mpeg/mpeg_splitter.h"

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <cstdlib>
#include <vector>

#include "splitters/base/splitter_file_ex.h"
#include "splitters/util/dshow_utils.h"
#include "framework/text/iso639.h"

namespace {
CStringW BitRateText(double bps)
{
    CStringW s;
    if (bps > 20000000)
        s.Format(L"%.2f mbit/s", bps / 1000000);
    else
        s.Format(L"%.1f kbit/s", bps / 1000);
    return s;
}

// The first character sits in the lowest byte, as MAKEFOURCC packs it, so the bytes are printed
// from low to high.
CStringW FourccText(DWORD fourcc)
{
    CStringW s;
    s.Format(L"%c%c%c%c", WCHAR(fourcc & 0xFF), WCHAR((fourcc >> 8) & 0xFF), WCHAR((fourcc >> 16) & 0xFF),
             WCHAR(fourcc >> 24));
    return s;
}

// Appends size, frame rate and bit rate in that order. A zero field means the value is not known
// and adds no item, which also keeps the division by the frame time below from meeting zero.
void PictureItems(std::vector<CStringW>& items, const BITMAPINFOHEADER& bmi, REFERENCE_TIME frame, DWORD bitrate)
{
    CStringW s;
    if (bmi.biWidth && bmi.biHeight) {
        // biHeight is negative for top-down pictures, so only its magnitude is shown.
        s.Format(L"%dx%d", int(bmi.biWidth), int(std::abs(bmi.biHeight)));
        items.push_back(s);
    }
    if (frame) {
        // The frame time is in 100 ns units: 400000 gives 10000000 / 400000 = "25.000 fps".
        s.Format(L"%.3f fps", 10000000.0 / double(frame));
        items.push_back(s);
    }
    if (bitrate)
        items.push_back(BitRateText(bitrate));
}

// Values 1 to 5 are looked up in the MPEG-2 table before the avc flag is considered. Zero gives an
// empty string, which the caller drops. With avc set, the profile numbers of H.264 are named, and
// any value still without a name is shown as a number, such as "Profile 118".
CStringW ProfileText(DWORD profile, bool avc)
{
    // The null entry at 0 makes the profile value itself the index; the range check below keeps it
    // from being returned, and must change along with the table.
    static const wchar_t* const kMpeg[] = {
        nullptr,        L"Simple Profile", L"Main Profile", L"SNR Scalable Profile", L"Spatially Scalable Profile",
        L"High Profile"};
    CStringW s;
    if (profile >= 1 && profile <= 5)
        return kMpeg[profile];
    if (profile == 0)
        return s;
    if (avc) {
        switch (profile) {
        case 44: return L"CAVLC Profile";
        case 66: return L"Baseline Profile";
        case 77: return L"Main Profile";
        case 88: return L"Extended Profile";
        case 100: return L"High Profile";
        case 110: return L"High 10 Profile";
        case 122: return L"High 4:2:2 Profile";
        case 244: return L"High 4:4:4 Profile";
        default: break;
        }
    }
    s.Format(L"Profile %d", int(profile));
    return s;
}

// Works like ProfileText: 1 to 4 come from the table and 0 gives an empty string. Higher AVC
// levels are stored as ten times the level, so 41 becomes "Level 4.1"; without avc the same 41
// would read "Level 41".
CStringW LevelText(DWORD level, bool avc)
{
    static const wchar_t* const kMpeg[] = {nullptr, L"Low Level", L"Main Level", L"High1440 Level", L"High Level"};
    CStringW s;
    if (level >= 1 && level <= 4)
        return kMpeg[level];
    if (level == 0)
        return s;
    if (avc)
        s.Format(L"Level %1.1f", level / 10.0);
    else
        s.Format(L"Level %d", int(level));
    return s;
}
}  // namespace

// Collects items in display order and joins them at the end. The clip entry may be null;
// streamType matters only then. A major type other than video, audio or subtitle yields an empty
// string, which StreamInfo takes as the sign to build a name from the group instead.
CStringW DescribeStream(const CMediaType& mt, const ClipStream* clip, DWORD streamType)
{
    std::vector<CStringW> items;
    // Empty texts are dropped here, so an unknown language, profile or level leaves no stray comma
    // in the result.
    auto add = [&](const CStringW& s) {
        if (!s.IsEmpty())
            items.push_back(s);
    };
    // This may be null, so each use below tests it first.
    LPCWSTR presentation = GetStreamTypeName(int(clip ? clip->codingType : streamType));
    CStringW language = clip ? GetLanguageNameFromIso6392(clip->languageCode) : CStringW();
    CStringW s;

    if (mt.majortype == MEDIATYPE_Video) {
        add(L"Video");
        add(language);
        // The length of the format block is checked before each cast, because the structure read
        // from pbFormat must lie wholly inside it.
        if (mt.formattype == FORMAT_MPEGVideo && mt.cbFormat >= sizeof(VIDEOINFOHEADER)) {
            add(L"MPEG");
            const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat);
            PictureItems(items, vih->bmiHeader, vih->AvgTimePerFrame, vih->dwBitRate);
        } else if (mt.formattype == FORMAT_MPEG2Video &&
                   mt.cbFormat >= FIELD_OFFSET(MPEG2VIDEOINFO, dwSequenceHeader)) {
            // MPEG2VIDEOINFO ends in a variable-length sequence header. The length test stops at
            // that field, so a block without a header is still accepted, and everything read here
            // lies before it.
            const auto* mvi = reinterpret_cast<const MPEG2VIDEOINFO*>(mt.pbFormat);
            DWORD comp = mvi->hdr.bmiHeader.biCompression;
            bool avc = comp == MAKEFOURCC('A', 'V', 'C', '1');
            // A compression of 0 is taken as MPEG2; codes other than AVC1 are shown as their four
            // characters.
            add(avc ? CStringW(L"AVC (H.264)") : comp == 0 ? CStringW(L"MPEG2") : FourccText(comp));
            add(ProfileText(mvi->dwProfile, avc));
            add(LevelText(mvi->dwLevel, avc));
            PictureItems(items, mvi->hdr.bmiHeader, mvi->hdr.AvgTimePerFrame, mvi->hdr.dwBitRate);
        } else if (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2)) {
            const auto* vih = reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat);
            DWORD comp = vih->bmiHeader.biCompression;
            if (comp == MAKEFOURCC('W', 'V', 'C', '1'))
                add(L"VC-1");
            else if (comp)
                add(FourccText(comp));
            PictureItems(items, vih->bmiHeader, vih->AvgTimePerFrame, vih->dwBitRate);
        } else if (mt.subtype == MEDIASUBTYPE_DVD_SUBPICTURE) {
            add(L"DVD Sub Picture");
        } else if (mt.subtype == MEDIASUBTYPE_SvcdSubpicture) {
            add(L"SVCD Sub Picture");
        } else if (mt.subtype == MEDIASUBTYPE_CvdSubpicture) {
            add(L"CVD Sub Picture");
        }
    } else if (mt.majortype == MEDIATYPE_Audio) {
        add(L"Audio");
        add(language);
        if (mt.formattype == FORMAT_WaveFormatEx && mt.cbFormat >= sizeof(WAVEFORMATEX)) {
            const auto* wfe = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
            // The LPCM kinds are told apart by subtype, so they are tested before the format tag
            // is looked at.
            if (mt.subtype == MEDIASUBTYPE_DVD_LPCM_AUDIO) {
                add(L"DVD LPCM");
            } else if (mt.subtype == MEDIASUBTYPE_HdmvLpcmAudio) {
                add(L"HDMV LPCM");
            } else {
                switch (wfe->wFormatTag) {
                case 0xFF: add(L"AAC"); break;
                case 0x55: add(L"MP3"); break;
                case 0x50: {
                    // Stays 0 when the block is too short for MPEG1WAVEFORMAT or no layer bit is
                    // set; the name then reads "Layer 0".
                    int layer = 0;
                    if (mt.cbFormat >= sizeof(MPEG1WAVEFORMAT)) {
                        WORD bits = reinterpret_cast<const MPEG1WAVEFORMAT*>(wfe)->fwHeadLayer;
                        // fwHeadLayer is a set of flags with layer n at bit n - 1. The scan runs
                        // downwards so the highest layer wins: 2 gives layer 2, and 6 (layers 2
                        // and 3) gives layer 3.
                        for (int i = 15; i >= 0; i--)
                            if (bits & (1 << i)) {
                                layer = i + 1;
                                break;
                            }
                    }
                    s.Format(L"MPEG1 - Layer %d", layer);
                    add(s);
                    break;
                }
                // The name found for the stream's coding type is preferred here, since one format
                // tag can cover several variants; the fixed text is the fallback.
                case 0x2000: add(presentation ? presentation : L"AC3"); break;
                case 0x2001: add(presentation ? presentation : L"DTS"); break;
                case 0xF521: add(L"PS2 PCM"); break;
                case 0xF522: add(L"PS2 ADPCM"); break;
                default: break;
                }
            }
            // The clip's sampleRate is compared as a code, not as a rate in Hz. These two codes
            // take precedence over the rate in the wave format.
            if (clip && clip->sampleRate == 12) {
                add(L"192(48) kHz");
            } else if (clip && clip->sampleRate == 14) {
                add(L"96(48) kHz");
            } else if (wfe->nSamplesPerSec) {
                s.Format(L"%.1f kHz", wfe->nSamplesPerSec / 1000.0);
                add(s);
            }
            if (wfe->nChannels) {
                s.Format(L"%d ch", int(wfe->nChannels));
                add(s);
            }
            if (wfe->wBitsPerSample) {
                s.Format(L"%d bit", int(wfe->wBitsPerSample));
                add(s);
            }
            // Bytes become bits here. The factor is a double, so a large rate cannot overflow a
            // DWORD: 16000 bytes gives "128.0 kbit/s".
            if (wfe->nAvgBytesPerSec)
                add(BitRateText(8.0 * wfe->nAvgBytesPerSec));
        }
    } else if (mt.majortype == MEDIATYPE_SplitterSubtitle) {
        add(L"Subtitle");
        if (presentation)
            add(presentation);
        // Only a block of exactly this size is read as SplitterSubtitleInfo; with any other size
        // the language comes from the clip entry, if there is one.
        if (mt.cbFormat == sizeof(SplitterSubtitleInfo)) {
            const auto* si = reinterpret_cast<const SplitterSubtitleInfo*>(mt.pbFormat);
            WCHAR name[257] = {};
            memcpy(name, si->TrackName, sizeof(si->TrackName));
            add(name);
            // Four bytes are copied into five zeroed ones, so the code is terminated even when
            // IsoLang uses its whole field.
            char iso[5] = {};
            memcpy(iso, si->IsoLang, 4);
            add(GetLanguageNameFromIso6392(iso));
        } else {
            add(language);
        }
    }
    // A 44.1 kHz stereo MP3 at 16000 bytes per second, with no language and no bit depth, comes
    // out as "Audio, MP3, 44.1 kHz, 2 ch, 128.0 kbit/s".
    CStringW out;
    for (size_t i = 0; i < items.size(); i++) {
        if (i)
            out += L", ";
        out += items[i];
    }
    return out;
}
