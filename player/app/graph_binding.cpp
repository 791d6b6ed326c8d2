#include "player/app/graph_binding.h"
#include "framework/system/system_queries.h"

#include "player/app/play_view.h"
#include "player/app/result_messages.h"
#include "player/dialogs/codecs/codec_error_dialog.h"
#include "player/filters/video/dxva_decoder_filter.h"
#include "player/graph/graph_neighbours.h"
#include "player/playback/player.h"
#include "player/settings/director.h"
#include "player/settings/values.h"
#include "player/video/presenter_factory.h"
#include "player/video/tx_renderer.h"

#include <cwchar>
#include <iterator>
#include <new>

namespace {

using OvMMPlayer::Option::GetOptionValue;

// The system's Video Renderer: it draws with GDI, which shows under Wine on
// any display (Wine's windowed VMR-9 draws through OpenGL).
constexpr int kPlainRenderer = 1;

bool IsPresenterKind(int kind)
{
    return kind == 4 || kind == 6 || kind == 8 || kind == 9;
}

// Wine's EVR page-faults on bottom-up RGB while streaming and on every
// disconnection of its input pin after streaming (with its own presenter as
// with ours), and the player disconnects at each close. There both EVR
// kinds (the default among them) play through the plain renderer.
int UsableRendererKind(int kind)
{
    const bool evr = kind == 7 || kind == 8;
    if (evr && RunsUnderWine())
        return kPlainRenderer;
    return kind;
}

void ReadOptions(GraphOptions& options)
{
    CPlayView* view = GetPlayView();
    options.havePlayView = view != nullptr;
    options.overlayRunning = view && view->IsOverlayRunning();
    options.haveDirector = GetOptionDirector() != nullptr;
    if (auto* sound = static_cast<OvMMPlayer::Option::ValueString*>(GetOptionValue(16, 0)))
        options.soundRenderer = sound->Get().GetString();
    // An integer value: 0 single-threaded, anything else multi-threaded.
    if (auto* multi = static_cast<OvMMPlayer::Option::ValueInt*>(GetOptionValue(4, 17))) {
        options.haveMultiThread = true;
        options.multiThreadDecode = multi->Get() != 0;
    }
    if (auto* dxva = static_cast<OvMMPlayer::Option::ValueBool*>(GetOptionValue(14, 35)))
        options.useDxva = dxva->Get();
    // A presenter kind without presenters gives way to the plain renderer,
    // and so does the builder's own choice.
    options.haveVideoOutput = true;
    options.videoOutput = kPlainRenderer;
    if (auto* output = static_cast<OvMMPlayer::Option::ValueInt*>(GetOptionValue(14, 8))) {
        const int kind = UsableRendererKind(output->Get());
        if (kind != 0 && !(IsPresenterKind(kind) && !GetGraphNeighbours().createPresenter))
            options.videoOutput = kind;
    }
}

// The error box ("error" of the result codes) naming the failure.
void TellNoVideoRenderer(CPlayView*, HRESULT failure)
{
    wchar_t text[200];
    std::swprintf(text, std::size(text),
                  L"No video renderer could be made, not even the Video Renderer (0x%08lX).\r\n"
                  L"The picture cannot be shown.",
                  static_cast<unsigned long>(failure));
    ShowResultMessage(kErrorGeneric, text);
}

// Made directly, not through COM; with no DXVA device here its output finds
// no mode and the graph falls back to another decoder.
HRESULT CreateBuiltInVideoDecoder(IBaseFilter** decoder)
{
    if (!decoder)
        return E_POINTER;
    *decoder = nullptr;
    HRESULT hr = S_OK;
    auto* filter = new (std::nothrow) CDXVADecoderFilter(nullptr, &hr);
    if (!filter)
        return E_FAIL;
    if (FAILED(hr)) {
        delete filter;
        return hr;
    }
    return filter->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(decoder));
}

// While the overlay runs the frames go to the shared memory the overlay reads.
HRESULT CreateTextureRenderer(IBaseFilter** renderer)
{
    if (!renderer)
        return E_POINTER;
    *renderer = nullptr;
    auto* filter = new (std::nothrow) CTXRenderer;
    if (!filter)
        return E_OUTOFMEMORY;
    filter->NonDelegatingAddRef();
    const HRESULT hr = filter->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(renderer));
    filter->NonDelegatingRelease();
    return hr;
}

}  // namespace

void BindGraphToPlayer()
{
    RegisterVideoPresenters();
    GraphNeighbours& n = GetGraphNeighbours();
    n.readOptions = ReadOptions;
    n.createVideoDecoder = CreateBuiltInVideoDecoder;
    n.createTextureRenderer = CreateTextureRenderer;
    n.viewWindow = [](CPlayView* view) -> HWND { return view ? view->m_hWnd : nullptr; };
    n.showMouseCursor = [](CPlayView* view) {
        if (view)
            view->ShowMouseCursor(true);
    };
    BindCodecErrorDialog();
    n.noVideoRenderer = TellNoVideoRenderer;
    n.refreshFilterInfoDialog = [](CPlayView* view) {
        if (view)
            view->RefreshFilterInfoDialog(true);
    };
    n.clearViewOsd = [](CPlayView* view) {
        if (view)
            view->ClearGraphOsd();
    };
    n.clearKeyFrames = [] {
        if (CPlayView* view = GetPlayView(); view && view->GetPlayer())
            view->GetPlayer()->ClearKeyFrames();
    };
    n.loadKeyFrames = [](IUnknown* info, bool frameNumbers) {
        if (CPlayView* view = GetPlayView(); view && view->GetPlayer())
            view->GetPlayer()->LoadKeyFrames(info, frameNumbers);
    };
}
