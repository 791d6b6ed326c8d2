// Settings and state of the built-in video decoder, read by the statistics
// line and the filter information dialog.
#pragma once

#include <windows.h>
#include <unknwn.h>

// {29382F15-A4B0-48AB-A114-E848957B5987}
MIDL_INTERFACE("29382F15-A4B0-48AB-A114-E848957B5987")
IVideoDecoderSettings : public IUnknown
{
public:
    virtual HRESULT STDMETHODCALLTYPE CommitSettings() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetThreadCount(int count) = 0;
    virtual int STDMETHODCALLTYPE GetThreadCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLoopFilterSkip(int level) = 0;
    virtual int STDMETHODCALLTYPE GetLoopFilterSkip() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetErrorDetection(int level) = 0;
    virtual int STDMETHODCALLTYPE GetErrorDetection() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetIdctAlgorithm(int algorithm) = 0;
    virtual int STDMETHODCALLTYPE GetIdctAlgorithm() = 0;
    virtual const GUID* STDMETHODCALLTYPE GetDxvaModeGuid() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCodecMask(int mask) = 0;
    virtual int STDMETHODCALLTYPE GetCodecMask() = 0;
    virtual LPCWSTR STDMETHODCALLTYPE GetAdapterDescription() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAspectRatioMode(int mode) = 0;
    virtual int STDMETHODCALLTYPE GetAspectRatioMode() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDecoderInfo(int* inputWidth, int* inputHeight, int* fourcc, int* frameRate,
                                                     int* outputWidth, int* outputHeight, int* outputFourcc,
                                                     int* measuredRate) = 0;
};
// Gives MinGW's __uuidof the interface's identifier. The value repeats the string in
// MIDL_INTERFACE, with the last eight bytes listed one by one, so both have to change together;
// otherwise QueryInterface callers and implementers built by different compilers would disagree.
// It has to stand after the interface, whose name it uses. Methods are called by their position in
// the vtable, so adding, removing or reordering them calls for a new identifier in both places.
__CRT_UUID_DECL(IVideoDecoderSettings, 0x29382F15, 0xA4B0, 0x48AB, 0xA1, 0x14, 0xE8, 0x48, 0x95, 0x7B, 0x59, 0x87)
