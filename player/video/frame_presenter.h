// What the Direct3D 9 and the DirectDraw 7 back ends answer alike: no
// renderer of their own (their subclasses make one), Paint draws the current
// frame and GetDIB copies it; Self gives DrawFrame and CopyCurrentFrame.
#pragma once

#include "player/subtitles/subtitle_presenter_base.h"

template <class Self>
class FramePresenter : public SubtitlePresenterBase {
public:
    using SubtitlePresenterBase::SubtitlePresenterBase;

    HRESULT STDMETHODCALLTYPE CreateRenderer(IUnknown** renderer) override
    {
        if (renderer)
            *renderer = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Paint(bool all) override
    {
        return static_cast<Self*>(this)->DrawFrame(all) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE GetDIB(BYTE* dib, DWORD* size) override
    {
        return static_cast<Self*>(this)->CopyCurrentFrame(dib, size);
    }
};
