// The small IVideoWindow and IBasicVideo2 a renderless VMR-9 lacks, answered
// from its windowless control; everything else is not implemented.
#pragma once

#include "platform/dshow/streams.h"

#include <control.h>

// A forward declaration is enough for the pointers below. The wrapper's header includes this one
// to hold the facades by value, so including it here would make a circle.
class VMR9RendererWrapper;

// Has no state but the back pointer, so every answer is worked out at the time of the call. The
// methods that return E_NOTIMPL do not touch their output pointers; a caller must check the result
// before reading them.
class VideoWindowFacade : public IVideoWindow {
public:
    // Must do no more than store the pointer: the wrapper passes its own this from a member
    // initializer, while it is still being constructed.
    explicit VideoWindowFacade(VMR9RendererWrapper* owner) : m_owner(owner) {}
    // These three forward to the wrapper's owner. A reference taken on the facade therefore keeps
    // the whole wrapper alive, and releasing it can destroy the wrapper and the facade with it.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // With the whole IDispatch part refused, late-bound callers such as scripts get nothing; the
    // two size getters work through direct interface calls alone.
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // The size is that of the destination rectangle on screen, not of the video: a rectangle from
    // x 10 to x 650 gives 640. A null pointer is accepted and skipped.
    STDMETHODIMP get_Width(LONG* width) override;
    STDMETHODIMP get_Height(LONG* height) override;
    STDMETHODIMP put_Caption(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_Caption(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP put_WindowStyle(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_WindowStyle(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_WindowStyleEx(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_WindowStyleEx(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_AutoShow(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_AutoShow(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_WindowState(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_WindowState(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_BackgroundPalette(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_BackgroundPalette(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Visible(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_Visible(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Left(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_Left(LONG*) override { return E_NOTIMPL; }
    // Refused although get_Width answers. The facade only reads the position; moving or resizing
    // the picture has to go through the windowless control itself.
    STDMETHODIMP put_Width(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP put_Top(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_Top(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Height(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP put_Owner(OAHWND) override { return E_NOTIMPL; }
    STDMETHODIMP get_Owner(OAHWND*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MessageDrain(OAHWND) override { return E_NOTIMPL; }
    STDMETHODIMP get_MessageDrain(OAHWND*) override { return E_NOTIMPL; }
    STDMETHODIMP get_BorderColor(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_BorderColor(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_FullScreenMode(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_FullScreenMode(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetWindowForeground(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP NotifyOwnerMessage(OAHWND, LONG, LONG_PTR, LONG_PTR) override { return E_NOTIMPL; }
    STDMETHODIMP SetWindowPosition(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    // Also refused, so a caller that wants the size must use get_Width and get_Height, and one
    // that wants the corner can use GetDestinationPosition of the other facade.
    STDMETHODIMP GetWindowPosition(LONG*, LONG*, LONG*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMinIdealImageSize(LONG*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMaxIdealImageSize(LONG*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetRestorePosition(LONG*, LONG*, LONG*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP HideCursor(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP IsCursorHidden(LONG*) override { return E_NOTIMPL; }

private:
    // Holds no reference. The facade is a member of the wrapper and dies with it, and a counted
    // pointer would make the wrapper keep itself alive.
    VMR9RendererWrapper* m_owner;
};

// IBasicVideo2 derives from IBasicVideo, so this one object serves both interface IDs. It reports
// the video's size, aspect ratio and the two rectangles, and refuses every change.
class BasicVideoFacade : public IBasicVideo2 {
public:
    // Runs during the wrapper's construction as well, so the owner may be stored here but not
    // called.
    explicit BasicVideoFacade(VMR9RendererWrapper* owner) : m_owner(owner) {}
    // Counting goes to the wrapper's owner, as in VideoWindowFacade; the facade must never be
    // deleted on its own.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // The source is the whole picture: the corner is 0, 0 and the size comes from GetVideoSize, so
    // the width is the aspect-corrected one. The corner is written even when the size query then
    // fails.
    STDMETHODIMP GetSourcePosition(LONG* left, LONG* top, LONG* width, LONG* height) override;
    // Splits the control's destination rectangle into corner and size: {10, 20, 650, 500} becomes
    // 10, 20, 640, 480. Null outputs are skipped.
    STDMETHODIMP GetDestinationPosition(LONG* left, LONG* top, LONG* width, LONG* height) override;
    // Gives the width as displayed, which can differ from the stored width when the pixels are not
    // square.
    STDMETHODIMP GetVideoSize(LONG* width, LONG* height) override;
    // Hands on the control's two aspect numbers as they are, without reducing them to lowest
    // terms.
    STDMETHODIMP GetPreferredAspectRatio(LONG* x, LONG* y) override;
    STDMETHODIMP get_AvgTimePerFrame(REFTIME*) override { return E_NOTIMPL; }
    STDMETHODIMP get_BitRate(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_BitErrorRate(LONG*) override { return E_NOTIMPL; }
    // The single-value getters are refused even where the grouped calls above know the answer;
    // callers have to use GetVideoSize or the position methods.
    STDMETHODIMP get_VideoWidth(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_VideoHeight(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_SourceLeft(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_SourceLeft(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_SourceWidth(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_SourceWidth(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_SourceTop(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_SourceTop(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_SourceHeight(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_SourceHeight(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_DestinationLeft(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_DestinationLeft(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_DestinationWidth(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_DestinationWidth(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_DestinationTop(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_DestinationTop(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_DestinationHeight(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_DestinationHeight(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetSourcePosition(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetDefaultSourcePosition() override { return E_NOTIMPL; }
    STDMETHODIMP SetDestinationPosition(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetDefaultDestinationPosition() override { return E_NOTIMPL; }
    STDMETHODIMP GetVideoPaletteEntries(LONG, LONG, LONG*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentImage(LONG*, LONG*) override { return E_NOTIMPL; }
    // E_NOTIMPL is a failure code, so a caller gets neither the yes of S_OK nor the no of S_FALSE.
    STDMETHODIMP IsUsingDefaultSource() override { return E_NOTIMPL; }
    STDMETHODIMP IsUsingDefaultDestination() override { return E_NOTIMPL; }

private:
    // Not counted, because the wrapper contains this object and so outlives it.
    VMR9RendererWrapper* m_owner;
};
