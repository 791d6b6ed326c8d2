/*
 * Reads an IMFMediaType into two plain structures and builds a video type back from a format. Both
 * readers first ask the type for a representation, copy what they need and free the block under
 * the same format GUID. E_NOTIMPL sends them to the type's attributes instead, and other failures
 * go back to the caller. Sizes and ratios travel as one 64-bit attribute with the first value in
 * the high half.
 */
#include "player/video/evr_media_types.h"

#include <uuids.h>
#include <dvdmedia.h>
#include <strmif.h>

#include <cstring>

// Wine's media types give no representation at all (GetRepresentation says
// E_NOTIMPL), so there the same values are read from the type's attributes.
namespace {

// Only this code opens the attribute path; a different error is a real answer about the type and
// must reach the caller.
bool NoRepresentations(HRESULT hr)
{
    return hr == E_NOTIMPL;
}

// A missing attribute leaves packed at zero, so the size reads as 0 x 0. For 1920 x 1080 packed is
// 0x0000078000000438: the shift gives 1920 and the cast keeps the low half, 1080.
void ReadSize(IMFMediaType* type, UINT32* width, UINT32* height)
{
    UINT64 packed = 0;
    type->GetUINT64(MF_MT_FRAME_SIZE, &packed);
    *width = UINT32(packed >> 32);
    *height = UINT32(packed);
}

// The fallback covers both a missing attribute and a zero denominator; a zero numerator passes
// through.
MFRatio ReadRatio(IMFMediaType* type, REFGUID key, MFRatio fallback)
{
    UINT64 packed = 0;
    if (FAILED(type->GetUINT64(key, &packed)) || UINT32(packed) == 0)
        return fallback;
    return MFRatio{UINT32(packed >> 32), UINT32(packed)};
}

}  // namespace

HRESULT ReadVideoInfo2View(IMFMediaType* type, VideoTypeView* view)
{
    void* representation = nullptr;
    HRESULT hr = type->GetRepresentation(FORMAT_VideoInfo2, &representation);
    if (SUCCEEDED(hr)) {
        auto* mt = static_cast<AM_MEDIA_TYPE*>(representation);
        view->major = mt->majortype;
        view->subtype = mt->subtype;
        // The length is checked before the cast so a shorter block is not read past its end.
        // Without a usable block the size keeps the caller's values, while the GUIDs are filled
        // and the result is still S_OK.
        if (mt->pbFormat && mt->cbFormat >= sizeof(VIDEOINFOHEADER2)) {
            const auto* vih = reinterpret_cast<const VIDEOINFOHEADER2*>(mt->pbFormat);
            view->width = vih->bmiHeader.biWidth;
            view->height = vih->bmiHeader.biHeight;
        }
        type->FreeRepresentation(FORMAT_VideoInfo2, representation);
        return S_OK;
    }
    if (!NoRepresentations(hr))
        return hr;
    if (FAILED(hr = type->GetGUID(MF_MT_MAJOR_TYPE, &view->major)) ||
        FAILED(hr = type->GetGUID(MF_MT_SUBTYPE, &view->subtype)))
        return hr;
    // The DirectShow view names uncompressed RGB by its DirectShow subtypes.
    if (view->subtype == MFVideoFormat_RGB32)
        view->subtype = MEDIASUBTYPE_RGB32;
    else if (view->subtype == MFVideoFormat_RGB24)
        view->subtype = MEDIASUBTYPE_RGB24;
    UINT32 w = 0, h = 0;
    ReadSize(type, &w, &h);
    view->width = LONG(w);
    view->height = LONG(h);
    return S_OK;
}

HRESULT ReadVideoFormat(IMFMediaType* type, MFVIDEOFORMAT* format)
{
    void* representation = nullptr;
    HRESULT hr = type->GetRepresentation(FORMAT_MFVideoFormat, &representation);
    if (SUCCEEDED(hr)) {
        auto* mt = static_cast<AM_MEDIA_TYPE*>(representation);
        // Stays a failure unless the block holds a whole MFVIDEOFORMAT; the representation is
        // freed in both cases.
        hr = E_FAIL;
        if (mt->pbFormat && mt->cbFormat >= sizeof(MFVIDEOFORMAT)) {
            memcpy(format, mt->pbFormat, sizeof(MFVIDEOFORMAT));
            hr = S_OK;
        }
        type->FreeRepresentation(FORMAT_MFVideoFormat, representation);
        return hr;
    }
    if (!NoRepresentations(hr))
        return hr;
    *format = MFVIDEOFORMAT{};
    format->dwSize = sizeof(MFVIDEOFORMAT);
    if (FAILED(hr = type->GetGUID(MF_MT_SUBTYPE, &format->guidFormat)))
        return hr;
    UINT32 w = 0, h = 0;
    ReadSize(type, &w, &h);
    format->videoInfo.dwWidth = w;
    format->videoInfo.dwHeight = h;
    format->videoInfo.PixelAspectRatio = ReadRatio(type, MF_MT_PIXEL_ASPECT_RATIO, MFRatio{1, 1});
    format->videoInfo.FramesPerSecond = ReadRatio(type, MF_MT_FRAME_RATE, MFRatio{0, 1});
    UINT32 interlace = MFVideoInterlace_Progressive;
    type->GetUINT32(MF_MT_INTERLACE_MODE, &interlace);
    format->videoInfo.InterlaceMode = MFVideoInterlaceMode(interlace);
    // Both apertures cover the whole frame, their offsets left at zero by the clearing above.
    format->videoInfo.GeometricAperture.Area = SIZE{LONG(w), LONG(h)};
    format->videoInfo.MinimumDisplayAperture.Area = SIZE{LONG(w), LONG(h)};
    return S_OK;
}

HRESULT WINAPI CreateVideoTypeFromAttributes(const MFVIDEOFORMAT* format, IMFVideoMediaType** type)
{
    if (!format || !type)
        return E_POINTER;
    IMFMediaType* created = nullptr;
    HRESULT hr = MFCreateMediaType(&created);
    if (FAILED(hr))
        return hr;
    const MFVideoInfo& info = format->videoInfo;
    created->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
    created->SetGUID(MF_MT_SUBTYPE, format->guidFormat);
    created->SetUINT64(MF_MT_FRAME_SIZE, (UINT64(info.dwWidth) << 32) | info.dwHeight);
    created->SetUINT64(MF_MT_PIXEL_ASPECT_RATIO,
                       (UINT64(info.PixelAspectRatio.Numerator) << 32) | info.PixelAspectRatio.Denominator);
    // A rate with a zero part, such as the 0/1 fallback of ReadVideoFormat, is left out rather
    // than stored.
    if (info.FramesPerSecond.Numerator && info.FramesPerSecond.Denominator)
        created->SetUINT64(MF_MT_FRAME_RATE,
                           (UINT64(info.FramesPerSecond.Numerator) << 32) | info.FramesPerSecond.Denominator);
    created->SetUINT32(MF_MT_INTERLACE_MODE, UINT32(info.InterlaceMode));
    created->SetUINT32(MF_MT_ALL_SAMPLES_INDEPENDENT, TRUE);
    // The query adds the caller's reference, so the Release below drops only the local one; if the
    // query fails, that Release frees the object.
    hr = created->QueryInterface(IID_IMFVideoMediaType, reinterpret_cast<void**>(type));
    created->Release();
    return hr;
}
