// The one place where the parts the graph director needs from other
// subsystems plug in: the options it reads, the play view's overlay state,
// the allocator-presenters, the texture renderer and the built-in decoder.
// Whatever is not plugged in counts as absent and its step fails the way a
// missing filter does; the graph still builds with the system's renderers.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dshow/mtype.h"

#include "framework/threading/sync.h"

class CPlayView;

// What the director and the filter manager read from the options and the play
// view at the moment of a call.
struct GraphOptions {
    bool haveDirector = false;       // no option director: "SoundRenderer" is missing
    std::wstring soundRenderer;      // page 16 value 0, a moniker display name or "##AUTOSELECT##"
    bool haveMultiThread = false;    // page 4 value 17 exists
    bool multiThreadDecode = false;  // "MultiThreadDecodMethod_v4"
    bool useDxva = false;            // page 14 value 35, "UseDXVA"
    bool havePlayView = false;
    bool overlayRunning = false;   // the in-game overlay server of the play view runs
    bool haveVideoOutput = false;  // page 14 value 8 exists
    int videoOutput = 0;           // "Output", the video renderer kind
};

struct GraphNeighbours {
    std::function<void(GraphOptions&)> readOptions;
    // Renderer kinds 4, 6, 8 and 9: the presenter of the given class for the
    // window; it hands out the renderer filter it drives.
    std::function<HRESULT(REFCLSID presenter, HWND window, IUnknown** object, IBaseFilter** renderer)> createPresenter;
    // Renderer kind 10, the shared-memory texture renderer.
    std::function<HRESULT(IBaseFilter** renderer)> createTextureRenderer;
    // "MORVA Video Filter (DXVA)", the built-in video decoder.
    std::function<HRESULT(IBaseFilter** decoder)> createVideoDecoder;
    // The current player's key-frame table: emptied, or filled from our AVI
    // source's key frames (frame numbers when asked) for the system splitter.
    std::function<void()> clearKeyFrames;
    std::function<void(IUnknown* keyFrameInfo, bool frameNumbers)> loadKeyFrames;
    // The play view as an open sees it: its window, its mouse cursor shown
    // (forced), and the codec error dialog it parents (the dialog's result).
    std::function<HWND(CPlayView* view)> viewWindow;
    std::function<void(CPlayView* view)> showMouseCursor;
    std::function<INT_PTR(CPlayView* parent, const std::wstring& path, const std::vector<CMediaType>& types)>
        codecErrorDialog;
    // Neither the chosen video renderer nor the plain one could be made (the
    // plain one's failure): the user is told that no picture can show.
    std::function<void(CPlayView* view, HRESULT failure)> noVideoRenderer;
    // A graph's end: the view's renderer and image OSD slots (1, 2) emptied,
    // the system renderer's hooked input pin restored.
    std::function<void(CPlayView* view)> clearViewOsd;
    std::function<void()> unhookRendererInputPin;
    // The view's filter information dialog rebuilt, when it exists and shows.
    std::function<void(CPlayView* view)> refreshFilterInfoDialog;
};

// Never destroyed: the director's Reset at exit still reaches it.
GraphNeighbours& GetGraphNeighbours();
GraphOptions ReadGraphOptions();

// The lock of the graph director's members and of the filter configuration
// store's records. It is held for reading or changing that data only, never
// across a call into a graph, a filter or another subsystem, so it may be
// taken inside the builder's own lock and no call waits on it for long. A
// window-thread editor of the store takes it around its edits.
KW::System::Threading::Sync::CriticalSection& GraphStateLock();
