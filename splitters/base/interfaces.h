// Private COM interfaces of the splitter library, shared with the player.
// Slot order is part of the contract with callers across the DLL boundary.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>
#include <strmif.h>

#include "framework/dshow/chapter_bag.h"      // IDSMChapterBag
#include "platform/dshow/extra_interfaces.h"  // IAMExtendedSeeking

// Bags of named texts, binary resources and chapter marks.
MIDL_INTERFACE("232FD5D2-4954-41E7-BF9B-09E1257B1A95")
IDSMPropertyBag : public IPropertyBag2
{
    virtual HRESULT STDMETHODCALLTYPE StoreVariant(LPCWSTR key, const VARIANT* var) = 0;
    virtual HRESULT STDMETHODCALLTYPE StoreText(LPCWSTR key, LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE FetchText(LPCWSTR key, BSTR * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveAllValues() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveValue(LPCWSTR key) = 0;
};
// Gives MinGW-style compilers the GUID that __uuidof yields for the type. The numbers must spell
// the same value as the MIDL_INTERFACE string, or a QueryInterface for this type asks for another
// interface. The bag's own methods start after three IUnknown and five IPropertyBag2 slots, so
// StoreVariant has slot index 8, and a method added above it would shift the rest for callers
// already built.
__CRT_UUID_DECL(IDSMPropertyBag, 0x232FD5D2, 0x4954, 0x41E7, 0xBF, 0x9B, 0x09, 0xE1, 0x25, 0x7B, 0x1A, 0x95)

MIDL_INTERFACE("EBAFBCBE-BDE0-489A-9789-05D5692E3A93")
IDSMResourceBag : public IUnknown
{
    virtual DWORD STDMETHODCALLTYPE GetResourceCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetResource(DWORD index, BSTR * name, BSTR * desc, BSTR * mime, BYTE * *data,
                                                  DWORD * length, DWORD_PTR * tag) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetResource(DWORD index, LPCWSTR name, LPCWSTR desc, LPCWSTR mime,
                                                  const BYTE* data, DWORD length, DWORD_PTR tag) = 0;
    virtual HRESULT STDMETHODCALLTYPE AppendResource(LPCWSTR name, LPCWSTR desc, LPCWSTR mime, const BYTE* data,
                                                     DWORD length, DWORD_PTR tag) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveResourceAt(DWORD index) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveResources(DWORD_PTR tag) = 0;
};
// In IDSMResourceBagImpl the texts come back as new BSTRs and the bytes as a CoTaskMemAlloc block,
// so the caller frees them with SysFreeString and CoTaskMemFree. Indexes are positions, not
// lasting identifiers: removing an entry moves the later ones down.
__CRT_UUID_DECL(IDSMResourceBag, 0xEBAFBCBE, 0xBDE0, 0x489A, 0x97, 0x89, 0x05, 0xD5, 0x69, 0x2E, 0x3A, 0x93)

MIDL_INTERFACE("01A5BBD3-FE71-487C-A2EC-F585918A8724")
IKeyFrameInfo : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE CountKeyFrames(UINT * count) = 0;
    virtual HRESULT STDMETHODCALLTYPE ListKeyFrames(const GUID* format, REFERENCE_TIME* times, UINT* count) = 0;
};
// The last eight bytes are listed singly in the order of the string: A2EC-F585918A8724 becomes
// 0xA2, 0xEC, 0xF5 and so on, while the first three groups stay whole numbers.
__CRT_UUID_DECL(IKeyFrameInfo, 0x01A5BBD3, 0xFE71, 0x487C, 0xA2, 0xEC, 0xF5, 0x85, 0x91, 0x8A, 0x87, 0x24)

MIDL_INTERFACE("46070104-1318-4A82-8822-E99AB7CD15C1")
IBufferInfo : public IUnknown
{
    virtual int STDMETHODCALLTYPE GetBufferCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBufferState(int index, int* samples, int* bytes) = 0;
    virtual DWORD STDMETHODCALLTYPE GetBufferPriority() = 0;
};
// Count and priority come back as plain numbers, so these two slots cannot report a failure;
// GetBufferState can, through its HRESULT.
__CRT_UUID_DECL(IBufferInfo, 0x46070104, 0x1318, 0x4A82, 0x88, 0x22, 0xE9, 0x9A, 0xB7, 0xCD, 0x15, 0xC1)

MIDL_INTERFACE("15AA17BF-4ED7-4353-84E8-AB0650929383")
IBrokenFile : public IUnknown
{
    virtual bool STDMETHODCALLTYPE IsBroken() = 0;
};
// The C++ bool result is one byte wide. Changing it to the four-byte BOOL would alter what callers
// already built read from the return register.
__CRT_UUID_DECL(IBrokenFile, 0x15AA17BF, 0x4ED7, 0x4353, 0x84, 0xE8, 0xAB, 0x06, 0x50, 0x92, 0x93, 0x83)

MIDL_INTERFACE("EB2CD9E6-BA08-4ACB-AA0F-3D8D0DD521CA")
IBitRateInfo : public IUnknown
{
    virtual DWORD STDMETHODCALLTYPE GetRecentBitRate() = 0;
    virtual DWORD STDMETHODCALLTYPE GetMeanBitRate() = 0;
};
__CRT_UUID_DECL(IBitRateInfo, 0xEB2CD9E6, 0xBA08, 0x4ACB, 0xAA, 0x0F, 0x3D, 0x8D, 0x0D, 0xD5, 0x21, 0xCA)

// Readers of the library beside IAsyncReader.
MIDL_INTERFACE("6DDB4EE7-45A0-4459-A508-BD77B32C91B2")
ISyncReader : public IUnknown
{
    virtual void STDMETHODCALLTYPE SetAbortEvent(HANDLE event) = 0;
    virtual BOOL STDMETHODCALLTYPE HadReadFailure() = 0;
    virtual void STDMETHODCALLTYPE ResetReadFailure() = 0;
    virtual void STDMETHODCALLTYPE SetPartOffsetSink(REFERENCE_TIME * sink) = 0;
};
// CMultiFiles holds a REFERENCE_TIME pointer of this kind and writes a part's start offset through
// it when it switches parts, so the variable behind such a pointer must live as long as the
// pointer is set.
__CRT_UUID_DECL(ISyncReader, 0x6DDB4EE7, 0x45A0, 0x4459, 0xA5, 0x08, 0xBD, 0x77, 0xB3, 0x2C, 0x91, 0xB2)

MIDL_INTERFACE("7D55F67A-826E-40B9-8A7D-3DF0CBBD272D")
IFileHandle : public IUnknown
{
    virtual HANDLE STDMETHODCALLTYPE GetOpenHandle() = 0;
    virtual LPCWSTR STDMETHODCALLTYPE GetCurrentPath() = 0;
};
__CRT_UUID_DECL(IFileHandle, 0x7D55F67A, 0x826E, 0x40B9, 0x8A, 0x7D, 0x3D, 0xF0, 0xCB, 0xBD, 0x27, 0x2D)

// Key-frame seeking, steered by the player before each seek request.
MIDL_INTERFACE("AB0E128B-A9B8-491F-8740-3D1251347423")
IKeyFrameSetting : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetKeyFrameSeek(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetKeyFrameSeek(LONG * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearSeekMoved() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSeekDirection(LONG direction) = 0;
};
__CRT_UUID_DECL(IKeyFrameSetting, 0xAB0E128B, 0xA9B8, 0x491F, 0x87, 0x40, 0x3D, 0x12, 0x51, 0x34, 0x74, 0x23)

MIDL_INTERFACE("BB0E128B-A9B8-491F-8740-3D1251347423")
IKeyFrameSetting2 : public IKeyFrameSetting
{
    virtual HRESULT STDMETHODCALLTYPE FindKeyFrame(LONG direction, REFERENCE_TIME time, LONGLONG * chunk) = 0;
};
// Derives from IKeyFrameSetting, so the older table layout stays as it was and FindKeyFrame
// follows at slot index 7, after three IUnknown and four inherited methods. The two GUIDs differ
// only in their first digit, A against B, which is easy to lose when copying.
__CRT_UUID_DECL(IKeyFrameSetting2, 0xBB0E128B, 0xA9B8, 0x491F, 0x87, 0x40, 0x3D, 0x12, 0x51, 0x34, 0x74, 0x23)

// Offered by the inputs of the player's audio switcher.
MIDL_INTERFACE("DA395FA3-4A3E-4D85-805E-0BEFF53D4BCD")
IStreamSwitcherInputPin : public IUnknown
{
    virtual bool STDMETHODCALLTYPE IsActiveInput() = 0;
};
__CRT_UUID_DECL(IStreamSwitcherInputPin, 0xDA395FA3, 0x4A3E, 0x4D85, 0x80, 0x5E, 0x0B, 0xEF, 0xF5, 0x3D, 0x4B, 0xCD)

// Track descriptions of the Matroska splitter; records are packed, the first
// field (the record size) is written by the caller.
#pragma pack(push, 1)
struct TrackDescription {
    // Without the packing, a padding byte after type would move flagDefault from offset 3 to 4 and
    // make the record 24 bytes instead of 23.
    WORD size;
    BYTE type;
    BOOL flagDefault;
    BOOL flagLacing;
    UINT minCache;
    UINT maxCache;
    CHAR language[4];
};
// Unpacked, two bytes of padding after size and two at the end would make this 28 bytes instead of
// 24.
struct VideoTrackFormat {
    WORD size;
    BOOL interlaced;
    UINT pixelWidth;
    UINT pixelHeight;
    UINT displayWidth;
    UINT displayHeight;
    BYTE displayUnit;
    BYTE aspectRatioType;
};
struct AudioTrackFormat {
    WORD size;
    FLOAT samplingFrequency;
    FLOAT outputSamplingFrequency;
    UINT channels;
    UINT bitDepth;
};
#pragma pack(pop)
// Stops the build when a field or packing change alters a record, since both sides of the DLL
// boundary must agree on the layout: 2 + 1 + 4 * 4 + 4 = 23, 2 + 5 * 4 + 1 + 1 = 24 and 2 + 4 * 4
// = 18.
static_assert(sizeof(TrackDescription) == 23 && sizeof(VideoTrackFormat) == 24 && sizeof(AudioTrackFormat) == 18);

// DescribeTrackFormat takes a void pointer, so the compiler cannot check which of the two format
// records is passed. Both begin with the WORD size at offset 0, so that field can be read from
// either one.
MIDL_INTERFACE("03E98D51-DDE7-43AA-B70C-42EF84A3A23D")
ITrackInfo : public IUnknown
{
    virtual UINT STDMETHODCALLTYPE TrackCount() = 0;
    virtual BOOL STDMETHODCALLTYPE DescribeTrack(UINT index, TrackDescription * description) = 0;
    virtual BOOL STDMETHODCALLTYPE DescribeTrackFormat(UINT index, void* format) = 0;
    virtual BSTR STDMETHODCALLTYPE TrackCodecId(UINT index) = 0;
    virtual BSTR STDMETHODCALLTYPE TrackName(UINT index) = 0;
    virtual BSTR STDMETHODCALLTYPE TrackCodecName(UINT index) = 0;
    virtual BSTR STDMETHODCALLTYPE TrackCodecInfoUrl(UINT index) = 0;
    virtual BSTR STDMETHODCALLTYPE TrackCodecDownloadUrl(UINT index) = 0;
};
__CRT_UUID_DECL(ITrackInfo, 0x03E98D51, 0xDDE7, 0x43AA, 0xB7, 0x0C, 0x42, 0xEF, 0x84, 0xA3, 0xA2, 0x3D)
