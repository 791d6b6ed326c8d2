// DXVA 1 structures and the decoder's own COM interfaces that the mingw-w64
// headers do not declare.
#pragma once

#include <windows.h>
#include <d3d9.h>
#include <dxva.h>
#include <dxva2api.h>
#include <mferror.h>

#include <cstdint>

#include "platform/dshow/extra_interfaces.h"

#include <pshpack1.h>
struct DXVA_ConfigPictureDecode {
    DWORD dwFunction;
    DWORD dwReservedBits[3];
    GUID guidConfigBitstreamEncryption;
    GUID guidConfigMBcontrolEncryption;
    GUID guidConfigResidDiffEncryption;
    BYTE bConfigBitstreamRaw;
    BYTE bConfigMBcontrolRasterOrder;
    BYTE bConfigResidDiffHost;
    BYTE bConfigSpatialResid8;
    BYTE bConfigResid8Subtraction;
    BYTE bConfigSpatialHost8or9Clipping;
    BYTE bConfigSpatialResidInterleaved;
    BYTE bConfigIntraResidUnsigned;
    BYTE bConfigResidDiffAccelerator;
    BYTE bConfigHostInverseScan;
    BYTE bConfigSpecificIDCT;
    BYTE bConfig4GroupedCoefs;
};

struct DXVA_BufferDescription {
    DWORD dwTypeIndex;
    DWORD dwBufferIndex;
    DWORD dwDataOffset;
    DWORD dwDataSize;
    DWORD dwFirstMBaddress;
    DWORD dwNumMBsInBuffer;
    DWORD dwWidth;
    DWORD dwHeight;
    DWORD dwStride;
    DWORD dwReservedBits;
};

struct DXVA_ConnectMode {
    GUID guidMode;
    WORD wRestrictedMode;
};
#include <poppack.h>

static_assert(sizeof(DXVA_ConfigPictureDecode) == 76);
static_assert(sizeof(DXVA_BufferDescription) == 40);
static_assert(sizeof(DXVA_ConnectMode) == 18);
static_assert(sizeof(DXVA_PictureParameters) == 44);
static_assert(sizeof(DXVA_SliceInfo) == 22);
static_assert(sizeof(DXVA_QmatrixData) == 516);
static_assert(sizeof(DXVA_PicParams_H264) == 1040);
static_assert(sizeof(DXVA_Qmatrix_H264) == 224);
static_assert(sizeof(DXVA_Slice_H264_Short) == 10);
static_assert(sizeof(DXVA_Slice_H264_Long) == 864);

// DXVA 2 compressed buffer types (the decoders speak these; DXVA 1 maps them).
enum DxvaBufferType : DWORD {
    kDxvaPictureParameters = 0,
    kDxvaInverseQuantMatrix = 4,
    kDxvaSliceControl = 5,
    kDxvaBitstream = 6,
};

// The DXVA 1 probe and lock queries of the configuration.
inline constexpr DWORD kDxva1ProbeQuery = 0xFFFFF101;
inline constexpr DWORD kDxva1LockQuery = 0xFFFFF501;

// {67DE3CD7-1048-4E85-9B0F-5580EBDD3286}: the index of the surface a sample stands for.
MIDL_INTERFACE("67DE3CD7-1048-4E85-9B0F-5580EBDD3286")
IDxvaSurfaceIndex : public IUnknown
{
public:
    virtual int STDMETHODCALLTYPE GetSurfaceIndex() = 0;
};
__CRT_UUID_DECL(IDxvaSurfaceIndex, 0x67DE3CD7, 0x1048, 0x4E85, 0x9B, 0x0F, 0x55, 0x80, 0xEB, 0xDD, 0x32, 0x86)
