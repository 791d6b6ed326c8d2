/*
 * Decides which input subtypes the decoder takes and which DXVA modes go with each.
 * VideoFormatTable builds its sixteen rows on first use, and the H.264 rows share one of two
 * parameter blocks, picked then from the NT major version. FindVideoFormat searches those rows,
 * while the mode functions walk a block's mode list up to its null end. CheckH264DxvaCompatibility
 * works apart from the table: it weighs picture size and reference frames against the adapter, and
 * CompatibilityClearsDxva turns its result into a decision.
 */
#include "player/filters/video/video_format_table.h"

#include <d3d9.h>
#include <dxva2api.h>
#include <strmif.h>
#include <uuids.h>

#include <algorithm>

#include "platform/dshow/mtype.h"

const GUID MEDIASUBTYPE_AVC1_Alt = {0x8D2D71CB, 0x243F, 0x45E3, {0xB2, 0xD8, 0x5F, 0xD7, 0x96, 0x7E, 0xC0, 0x9B}};
const GUID DXVA_ModeH264_Vendor = {0x604F8E68, 0x4951, 0x4C54, {0x88, 0xFE, 0xAB, 0xD2, 0x5C, 0x15, 0xB3, 0xD6}};
const GUID DXVA_ModeVC1_Vendor = {0xBCC5DB6D, 0xA2B6, 0x4AF0, {0xAC, 0xE4, 0xAD, 0xB1, 0xF7, 0x87, 0xBC, 0x89}};

namespace {

constexpr GUID kModeMpeg2Vld = {0xEE27417F, 0x5E28, 0x4E65, {0xBE, 0xEA, 0x1D, 0x26, 0xB5, 0x08, 0xAD, 0xC9}};
constexpr GUID kModeH264E = {0x1B81BE68, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}};
constexpr GUID kModeH264F = {0x1B81BE69, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}};
constexpr GUID kModeVc1D = {0x1B81BEA3, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}};
constexpr GUID kMpeg2Video = {0xE06D8026, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};

// The first character lands in the lowest byte, so "H264" gives 0x34363248. The BYTE casts keep a
// char above 0x7F from sign-extending over the other bytes.
constexpr DWORD Fcc(const char* s)
{
    return DWORD(BYTE(s[0])) | DWORD(BYTE(s[1])) << 8 | DWORD(BYTE(s[2])) << 16 | DWORD(BYTE(s[3])) << 24;
}

// FourCC subtypes, built once; the table points into it.
struct FourccSubtypes {
    GUID h264[12];
    GUID vc1[2];
    FourccSubtypes()
    {
        static const char* const names[12] = {"H264", "h264", "X264", "x264", "VSSH", "vssh",
                                              "DAVC", "davc", "PAVC", "pavc", "AVC1", "avc1"};
        for (int i = 0; i < 12; i++)
            h264[i] = FOURCCMap(Fcc(names[i]));
        vc1[0] = FOURCCMap(Fcc("WVC1"));
        vc1[1] = FOURCCMap(Fcc("wvc1"));
    }
};
const FourccSubtypes& Subtypes()
{
    // The table rows keep pointers to these GUIDs, so they must stay at one address until the
    // program ends.
    static const FourccSubtypes s;
    return s;
}

DWORD NtMajorVersion()
{
    OSVERSIONINFOW info = {sizeof(info)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // A failed query yields 0, which H264DxvaFor treats like NT 5.
    if (!GetVersionExW(&info) || info.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return 0;
#pragma GCC diagnostic pop
    return info.dwMajorVersion;
}

struct Table {
    VideoFormatEntry rows[kVideoFormatCount];
    Table()
    {
        const FourccSubtypes& s = Subtypes();
        const DxvaModeParams* h264 = H264DxvaFor(NtMajorVersion());
        rows[0] = {&kMpeg2Video, VideoCodec::Mpeg2, Fcc("mp2v"), &kMpeg2Dxva};
        // Fills rows 1 to 12. FOURCCMap puts the code in Data1, so the tag is read back from
        // there.
        for (int i = 0; i < 12; i++)
            rows[1 + i] = {&s.h264[i], VideoCodec::H264, s.h264[i].Data1, h264};
        rows[13] = {&MEDIASUBTYPE_AVC1_Alt, VideoCodec::H264, Fcc("avc1"), h264};
        rows[14] = {&s.vc1[0], VideoCodec::Vc1, Fcc("WVC1"), &kVc1Dxva};
        rows[15] = {&s.vc1[1], VideoCodec::Vc1, Fcc("wvc1"), &kVc1Dxva};
    }
};

}  // namespace

const DxvaModeParams kMpeg2Dxva = {9, 1, {&kModeMpeg2Vld, nullptr}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}};
// restrictedModes[i] belongs to modes[i]. The two H.264 blocks differ only in surface count, so a
// mode added to one belongs in the other too.
const DxvaModeParams kH264DxvaNt5 = {
    16, 2, {&kModeH264E, &kModeH264F, &DXVA_ModeH264_Vendor, nullptr}, {0x68, 0, 0, 0xFFFF, 0xFFFF}};
const DxvaModeParams kH264DxvaNt6 = {
    22, 2, {&kModeH264E, &kModeH264F, &DXVA_ModeH264_Vendor, nullptr}, {0x68, 0, 0, 0xFFFF, 0xFFFF}};
const DxvaModeParams kVc1Dxva = {14, 1, {&kModeVc1D, nullptr}, {0xA3, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}};

const DxvaModeParams* H264DxvaFor(DWORD ntMajorVersion)
{
    return ntMajorVersion > 5 ? &kH264DxvaNt6 : &kH264DxvaNt5;
}

const VideoFormatEntry* VideoFormatTable()
{
    static const Table table;
    return table.rows;
}

int FindVideoFormat(const GUID& subtype)
{
    const VideoFormatEntry* rows = VideoFormatTable();
    for (int i = 0; i < kVideoFormatCount; i++)
        if (*rows[i].subtype == subtype)
            return i;
    return -1;
}

bool BlockHasMode(const DxvaModeParams& block, const GUID& mode)
{
    for (int i = 0; i < 5 && block.modes[i]; i++)
        if (*block.modes[i] == mode)
            return true;
    return false;
}

// 0xFFFF also comes back for a listed mode without a number, such as the one in kMpeg2Dxva, so
// membership is a question for BlockHasMode.
WORD RestrictedModeOf(const DxvaModeParams& block, const GUID& mode)
{
    for (int i = 0; i < 5 && block.modes[i]; i++)
        if (*block.modes[i] == mode)
            return block.restrictedModes[i];
    return 0xFFFF;
}

bool IsDxvaModeSupported(const AM_MEDIA_TYPE* mt)
{
    if (!mt)
        return false;
    // Both H.264 blocks are searched whatever system is running, and only the subtype is compared,
    // not the major type.
    for (const DxvaModeParams* block : {&kH264DxvaNt5, &kH264DxvaNt6, &kVc1Dxva, &kMpeg2Dxva})
        for (int i = 0; i < 5 && block->modes[i]; i++)
            if (*block->modes[i] == mt->subtype)
                return true;
    return false;
}

int CheckH264DxvaCompatibility(int width, int height, int refFrames, UINT vendor, uint64_t driverVersion, bool nt6)
{
    if (refFrames < 0)
        return kH264DxvaOk;
    const uint64_t newNvidia = nt6 ? DriverVersion(7, 15, 11, 7800) : DriverVersion(6, 14, 11, 7800);
    if ((vendor == 0x10DE && driverVersion >= newNvidia) || vendor == 0x5333) {
        // These limits are the first count refused (>=), unlike the size rule below, where the
        // limit itself still passes (>).
        const int limit = !nt6 ? 15 : (width < 1280 ? 12 : 17);
        return refFrames >= limit ? kH264DxvaTooManyRefFrames : kH264DxvaOk;
    }
    if (width <= 0 || height <= 0)
        return kH264DxvaOk;
    // 1920x1088 gives 4.02, so 4 frames pass and 5 do not; 720x576 gives 20.2, which the cap
    // lowers to 11. Multiplying as doubles avoids integer overflow.
    const double bySize = 12582912.0 / (double(width) * double(height) * 1.5);
    return double(refFrames) > std::min(11.0, bySize) ? kH264DxvaTooManyRefFrames : kH264DxvaOk;
}

// Mode 0 reacts to any problem, mode 1 only to result 2, mode 2 only to result 1, and other modes
// to none.
bool CompatibilityClearsDxva(int checkMode, int checkResult)
{
    if (checkResult == kH264DxvaOk)
        return false;
    switch (checkMode) {
    case 0: return true;
    case 1: return checkResult == 2;
    case 2: return checkResult == 1;
    default: return false;
    }
}
