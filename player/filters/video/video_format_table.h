// The input types the built-in decoder takes, the DXVA modes it asks the
// driver for per codec, and the adapter checks that keep DXVA off where the
// driver is known to fail.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <cstdint>

enum class VideoCodec { Mpeg2, H264, Vc1 };

// What the decoder asks the driver for one codec.
struct DxvaModeParams {
    int surfaceCount;
    UINT preferredBitstreamRaw;  // the ConfigBitstreamRaw sought
    const GUID* modes[5];        // ended by a null pointer
    WORD restrictedModes[5];     // DXVA 1 restricted-mode numbers, 0xFFFF none
};

struct VideoFormatEntry {
    const GUID* subtype;
    VideoCodec codec;
    DWORD fourcc;  // the FourCC the codec context is tagged with
    const DxvaModeParams* dxva;
};

inline constexpr int kVideoFormatCount = 16;
// The rows in table order; the H.264 rows point at the block of the running system.
const VideoFormatEntry* VideoFormatTable();
// The row of a subtype, -1 when the decoder does not take it.
int FindVideoFormat(const GUID& subtype);

extern const DxvaModeParams kMpeg2Dxva;
extern const DxvaModeParams kH264DxvaNt5;
extern const DxvaModeParams kH264DxvaNt6;
extern const DxvaModeParams kVc1Dxva;
// The H.264 block for a system of this NT major version.
const DxvaModeParams* H264DxvaFor(DWORD ntMajorVersion);
// The restricted-mode number a block gives a mode, 0xFFFF when the mode is not in it.
WORD RestrictedModeOf(const DxvaModeParams& block, const GUID& mode);
bool BlockHasMode(const DxvaModeParams& block, const GUID& mode);
// True when the subtype is one of the decoder's DXVA output types.
bool IsDxvaModeSupported(const AM_MEDIA_TYPE* mt);

extern const GUID MEDIASUBTYPE_AVC1_Alt;  // {8D2D71CB-243F-45E3-B2D8-5FD7967EC09B}
extern const GUID DXVA_ModeH264_Vendor;   // {604F8E68-4951-4C54-88FE-ABD25C15B3D6}
extern const GUID DXVA_ModeVC1_Vendor;    // {BCC5DB6D-A2B6-4AF0-ACE4-ADB1F787BC89}

// The four 16-bit parts of a driver version, most significant first.
constexpr uint64_t DriverVersion(int a, int b, int c, int d)
{
    return (uint64_t(a) << 48) | (uint64_t(b) << 32) | (uint64_t(c) << 16) | uint64_t(d);
}

enum H264DxvaCheck { kH264DxvaOk = 0, kH264DxvaTooManyRefFrames = 2 };
// refFrames < 0: no sequence parameter set seen yet (compatible).
int CheckH264DxvaCompatibility(int width, int height, int refFrames, UINT vendor, uint64_t driverVersion, bool nt6);
// Whether a reported problem clears DXVA in the given check mode (0 to 3).
bool CompatibilityClearsDxva(int checkMode, int checkResult);
