// System DirectShow interfaces and identifiers the mingw-w64 headers do not declare.
#pragma once

#include <windows.h>
#include <ddraw.h>
#include <strmif.h>
#include <control.h>

// ---- IAMFilterData (filter mapper: parse / build the FilterData registry blob)
EXTERN_C const GUID DECLSPEC_SELECTANY IID_IAMFilterData = {
    0x97f7c4d4, 0x547b, 0x4a5f, {0x83, 0x32, 0x53, 0x64, 0x30, 0xad, 0x2e, 0x4d}};
// Calls go through the vtable by position, so the order and signatures of the methods are a binary
// contract: ParseFilterData sits in slot 3, right after the three of IUnknown, and
// CreateFilterData in slot 4. Both hand back task memory that the caller frees with CoTaskMemFree.
// This holds for each interface below as well: never reorder, insert or drop a method.
MIDL_INTERFACE("97f7c4d4-547b-4a5f-8332-536430ad2e4d")
IAMFilterData : public IUnknown
{
public:
    // *prgbRegFilter2 receives a REGFILTER2 in one task-memory block.
    virtual HRESULT STDMETHODCALLTYPE ParseFilterData(BYTE * rgbFilterData, ULONG cb, BYTE * *prgbRegFilter2) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFilterData(REGFILTER2 * prf2, BYTE * *prgbFilterData, ULONG * pcb) = 0;
};
// Ties the GUID to the type so that __uuidof works on it with the mingw-w64 headers. The value is
// spelled out again here, so it must stay equal to the string in MIDL_INTERFACE and to the IID
// constant; the compiler does not compare them.
__CRT_UUID_DECL(IAMFilterData, 0x97f7c4d4, 0x547b, 0x4a5f, 0x83, 0x32, 0x53, 0x64, 0x30, 0xad, 0x2e, 0x4d)

// ---- IAMExtendedSeeking (markers and scan speed of a source)
enum AMExtendedSeekingCapabilities {
    // Each value is a single bit, so capabilities combine with OR and are tested with AND: a mask
    // of 5 means AM_EXSEEK_CANSEEK together with AM_EXSEEK_MARKERSEEK. A new flag would need the
    // next free power of two.
    AM_EXSEEK_CANSEEK = 1,
    AM_EXSEEK_CANSCAN = 2,
    AM_EXSEEK_MARKERSEEK = 4,
    AM_EXSEEK_SCANWITHOUTCLOCK = 8,
    AM_EXSEEK_NOSTANDARDREPAINT = 16,
    AM_EXSEEK_BUFFERING = 32,
    AM_EXSEEK_SENDS_VIDEOFRAMEREADY = 64
};
// DECLSPEC_SELECTANY lets this definition live in a header: each source file that includes it
// emits a copy and the linker keeps one. Without it, two including files would clash at link time.
EXTERN_C const GUID DECLSPEC_SELECTANY IID_IAMExtendedSeeking = {
    0xfa2aa8f9, 0x8b62, 0x11d0, {0xa5, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
// The base is IDispatch, not IUnknown, and its four methods come first, so get_ExSeekCapabilities
// is slot 7 rather than 3. Changing the base would shift each call to a wrong function.
MIDL_INTERFACE("fa2aa8f9-8b62-11d0-a520-000000000000")
IAMExtendedSeeking : public IDispatch
{
public:
    virtual HRESULT STDMETHODCALLTYPE get_ExSeekCapabilities(long* pExCapabilities) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MarkerCount(long* pMarkerCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentMarker(long* pCurrentMarker) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMarkerTime(long MarkerNum, double* pMarkerTime) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMarkerName(long MarkerNum, BSTR* pbstrMarkerName) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_PlaybackSpeed(double Speed) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_PlaybackSpeed(double* pSpeed) = 0;
};
__CRT_UUID_DECL(IAMExtendedSeeking, 0xfa2aa8f9, 0x8b62, 0x11d0, 0xa5, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00)

// ---- DirectX VA 1 through the renderer: IAMVideoAccelerator and its notify interface
#define AMVA_TYPEINDEX_OUTPUTFRAME 0xFFFFFFFF
#define AMVA_QUERYRENDERSTATUSF_READ 0x00000001

typedef struct _tag_AMVAUncompBufferInfo {
    // The minimum and maximum bound the surface count; the number really allocated is reported
    // back through SetUncompSurfacesInfo.
    DWORD dwMinNumSurfaces;
    DWORD dwMaxNumSurfaces;
    DDPIXELFORMAT ddUncompPixelFormat;
} AMVAUncompBufferInfo, *LPAMVAUncompBufferInfo;

// Describes the uncompressed picture for GetInternalMemInfo and GetCompBufferInfo, which take it
// as const input and answer for that size and format.
typedef struct _tag_AMVAUncompDataInfo {
    DWORD dwUncompWidth;
    DWORD dwUncompHeight;
    DDPIXELFORMAT ddUncompPixelFormat;
} AMVAUncompDataInfo, *LPAMVAUncompDataInfo;

typedef struct _tag_AMVAInternalMemInfo {
    DWORD dwScratchMemAlloc;
} AMVAInternalMemInfo, *LPAMVAInternalMemInfo;

// One entry stands for one type of compressed buffer, not for one buffer: dwNumCompBuffers says
// how many of that type there are. The queries pass an array of these with the number of types in
// a separate argument.
typedef struct _tag_AMVACompBufferInfo {
    DWORD dwNumCompBuffers;
    DWORD dwWidthToCreate;
    DWORD dwHeightToCreate;
    DWORD dwBytesToAllocate;
    DDSCAPS2 ddCompCaps;
    DDPIXELFORMAT ddPixelFormat;
} AMVACompBufferInfo, *LPAMVACompBufferInfo;

// Here each pointer comes before its size, whereas AMVAEndFrameInfo puts the size first, so
// positional initialisers cannot be carried over from one to the other. In a 64-bit build the
// pointers are 8-byte aligned: pInputData lies at offset 8, pOutputData at 24, and the struct
// takes 40 bytes.
typedef struct _tag_AMVABeginFrameInfo {
    DWORD dwDestSurfaceIndex;
    LPVOID pInputData;
    DWORD dwSizeInputData;
    LPVOID pOutputData;
    DWORD dwSizeOutputData;
} AMVABeginFrameInfo, *LPAMVABeginFrameInfo;

typedef struct _tag_AMVAEndFrameInfo {
    // The pointer that follows is aligned to 8 bytes in a 64-bit build, which leaves four bytes of
    // padding after this field.
    DWORD dwSizeMiscData;
    LPVOID pMiscData;
} AMVAEndFrameInfo, *LPAMVAEndFrameInfo;

// Execute takes an array of these, dwNumBuffers long. The first two fields name a buffer with the
// same index pair that GetBuffer and ReleaseBuffer use; the last two pick a byte range in it, so
// offset 128 with size 64 covers bytes 128 to 191.
typedef struct _tag_AMVABUFFERINFO {
    DWORD dwTypeIndex;
    DWORD dwBufferIndex;
    DWORD dwDataOffset;
    DWORD dwDataSize;
} AMVABUFFERINFO, *LPAMVABUFFERINFO;

// Declared only, unlike the constants defined above, so a program that uses it has to link
// strmiids.
EXTERN_C const GUID IID_IAMVideoAcceleratorNotify;  // in strmiids
// The decoder's output pin implements this interface and the renderer calls it, the reverse of
// IAMVideoAccelerator below.
MIDL_INTERFACE("256a6a21-fbad-11d1-82bf-00a0c9696c8f")
IAMVideoAcceleratorNotify : public IUnknown
{
public:
    virtual HRESULT STDMETHODCALLTYPE GetUncompSurfacesInfo(const GUID* pGuid,
                                                            LPAMVAUncompBufferInfo pUncompBufferInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetUncompSurfacesInfo(DWORD dwActualUncompSurfacesAllocated) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCreateVideoAcceleratorData(const GUID* pGuid, LPDWORD pdwSizeMiscData,
                                                                    LPVOID* ppMiscData) = 0;
};
__CRT_UUID_DECL(IAMVideoAcceleratorNotify, 0x256a6a21, 0xfbad, 0x11d1, 0x82, 0xbf, 0x00, 0xa0, 0xc9, 0x69, 0x6c, 0x8f)

EXTERN_C const GUID IID_IAMVideoAccelerator;  // in strmiids
// A decoder brackets its work on a picture with BeginFrame and EndFrame. In between it fills
// buffers from GetBuffer, gives them back with ReleaseBuffer and submits them with Execute;
// DisplayFrame then shows the finished surface.
MIDL_INTERFACE("256a6a22-fbad-11d1-82bf-00a0c9696c8f")
IAMVideoAccelerator : public IUnknown
{
public:
    virtual HRESULT STDMETHODCALLTYPE GetVideoAcceleratorGUIDs(LPDWORD pdwNumGuidsSupported,
                                                               LPGUID pGuidsSupported) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUncompFormatsSupported(const GUID* pGuid, LPDWORD pdwNumFormatsSupported,
                                                                LPDDPIXELFORMAT pFormatsSupported) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInternalMemInfo(const GUID* pGuid,
                                                         const AMVAUncompDataInfo* pamvaUncompDataInfo,
                                                         LPAMVAInternalMemInfo pamvaInternalMemInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCompBufferInfo(
        const GUID* pGuid, const AMVAUncompDataInfo* pamvaUncompDataInfo, LPDWORD pdwNumTypesCompBuffers,
        LPAMVACompBufferInfo pamvaCompBufferInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInternalCompBufferInfo(LPDWORD pdwNumTypesCompBuffers,
                                                                LPAMVACompBufferInfo pamvaCompBufferInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE BeginFrame(const AMVABeginFrameInfo* amvaBeginFrameInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE EndFrame(const AMVAEndFrameInfo* pEndFrameInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBuffer(DWORD dwTypeIndex, DWORD dwBufferIndex, BOOL bReadOnly,
                                                LPVOID * ppBuffer, LONG * lpStride) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReleaseBuffer(DWORD dwTypeIndex, DWORD dwBufferIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE Execute(DWORD dwFunction, LPVOID lpPrivateInputData, DWORD cbPrivateInputData,
                                              LPVOID lpPrivateOutputData, DWORD cbPrivateOutputData, DWORD dwNumBuffers,
                                              const AMVABUFFERINFO* pamvaBufferInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryRenderStatus(DWORD dwTypeIndex, DWORD dwBufferIndex, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE DisplayFrame(DWORD dwFlipToIndex, IMediaSample * pMediaSample) = 0;
};
__CRT_UUID_DECL(IAMVideoAccelerator, 0x256a6a22, 0xfbad, 0x11d1, 0x82, 0xbf, 0x00, 0xa0, 0xc9, 0x69, 0x6c, 0x8f)

// ---- IMixerPinConfig (overlay mixer input pins); the IID is in uuids.h
enum AM_ASPECT_RATIO_MODE { AM_ARMODE_STRETCHED, AM_ARMODE_LETTER_BOX, AM_ARMODE_CROP, AM_ARMODE_STRETCHED_AS_PRIMARY };
// Setters and getters alternate in pairs, starting at slot 3, so SetAspectRatioMode, the ninth
// method, is slot 11. GetColorKey breaks the symmetry with a second output for the colour.
MIDL_INTERFACE("593cdde1-0759-11d1-9e69-00c04fd7c15b")
IMixerPinConfig : public IUnknown
{
public:
    virtual HRESULT STDMETHODCALLTYPE SetRelativePosition(DWORD dwLeft, DWORD dwTop, DWORD dwRight, DWORD dwBottom) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRelativePosition(DWORD * pdwLeft, DWORD * pdwTop, DWORD * pdwRight,
                                                          DWORD * pdwBottom) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetZOrder(DWORD dwZOrder) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetZOrder(DWORD * pdwZOrder) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetColorKey(COLORKEY * pColorKey) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColorKey(COLORKEY * pColorKey, DWORD * pColor) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBlendingParameter(DWORD dwBlendingParameter) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBlendingParameter(DWORD * pdwBlendingParameter) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAspectRatioMode(AM_ASPECT_RATIO_MODE amAspectRatioMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAspectRatioMode(AM_ASPECT_RATIO_MODE * pamAspectRatioMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetStreamTransparent(BOOL bStreamTransparent) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStreamTransparent(BOOL * pbStreamTransparent) = 0;
};
__CRT_UUID_DECL(IMixerPinConfig, 0x593cdde1, 0x0759, 0x11d1, 0x9e, 0x69, 0x00, 0xc0, 0x4f, 0xd7, 0xc1, 0x5b)

// ---- Stream buffer engine: seeking on its source and the recording attributes
EXTERN_C const GUID IID_IStreamBufferMediaSeeking;  // in strmiids
// Adds no methods, so its vtable is that of IMediaSeeking and a pointer can be used as one. Only
// the IID differs, which lets QueryInterface ask for this variant by itself.
MIDL_INTERFACE("f61f5c26-863d-4afa-b0ba-2f81dc978596")
IStreamBufferMediaSeeking : public IMediaSeeking{};
__CRT_UUID_DECL(IStreamBufferMediaSeeking, 0xf61f5c26, 0x863d, 0x4afa, 0xb0, 0xba, 0x2f, 0x81, 0xdc, 0x97, 0x85, 0x96)

enum STREAMBUFFER_ATTR_DATATYPE {
    // The tag tells how to read the bytes behind pbAttribute. The numbers do not follow the size
    // of the data: QWORD is 4 while the smaller WORD is 5, so a length cannot be worked out from
    // the tag's order.
    STREAMBUFFER_TYPE_DWORD = 0,
    STREAMBUFFER_TYPE_STRING = 1,
    STREAMBUFFER_TYPE_BINARY = 2,
    STREAMBUFFER_TYPE_BOOL = 3,
    STREAMBUFFER_TYPE_QWORD = 4,
    STREAMBUFFER_TYPE_WORD = 5,
    STREAMBUFFER_TYPE_GUID = 6
};
EXTERN_C const GUID IID_IStreamBufferRecordingAttribute;  // in strmiids
// Lengths and counts are WORD, which limits one attribute value to 65535 bytes. The reserved
// argument comes first in SetAttribute but after the name or index in the two getters, so check
// the order when copying a call.
MIDL_INTERFACE("16ca4e03-fe69-4705-bd41-5b7dfc0c95f3")
IStreamBufferRecordingAttribute : public IUnknown
{
public:
    virtual HRESULT STDMETHODCALLTYPE SetAttribute(ULONG ulReserved, LPCWSTR pszAttributeName,
                                                   STREAMBUFFER_ATTR_DATATYPE StreamBufferAttributeType,
                                                   BYTE * pbAttribute, WORD cbAttributeLength) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeCount(ULONG ulReserved, WORD * pcAttributes) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeByName(LPCWSTR pszAttributeName, ULONG * pulReserved,
                                                         STREAMBUFFER_ATTR_DATATYPE * pStreamBufferAttributeType,
                                                         BYTE * pbAttribute, WORD * pcbLength) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeByIndex(
        WORD wIndex, ULONG * pulReserved, WCHAR * pszAttributeName, WORD * pcchNameLength,
        STREAMBUFFER_ATTR_DATATYPE * pStreamBufferAttributeType, BYTE * pbAttribute, WORD * pcbLength) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumAttributes(IUnknown * *ppIEnumStreamBufferAttrib) = 0;
};
__CRT_UUID_DECL(IStreamBufferRecordingAttribute, 0x16ca4e03, 0xfe69, 0x4705, 0xbd, 0x41, 0x5b, 0x7d, 0xfc, 0x0c, 0x95,
                0xf3)

// ---- Device categories
EXTERN_C const GUID DECLSPEC_SELECTANY KSCATEGORY_BDA_NETWORK_TUNER = {
    0x71985f48, 0x1ca1, 0x11d3, {0x9c, 0xc8, 0x00, 0xc0, 0x4f, 0x79, 0x71, 0xe0}};

// ---- Null renderer (qedit)
EXTERN_C const GUID CLSID_NullRenderer;  // in strmiids
