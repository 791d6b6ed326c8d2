#include "player/app/source_media_standin.h"

#include "framework/threading/singleton.h"
#include "player/app/play_view.h"
#include "player/graph/filter_director.h"
#include "player/settings/director.h"
#include "player/settings/values.h"

namespace {

// The system's Video Renderer: it draws with GDI, which shows under Wine on
// any display (Wine's windowed VMR-9 draws through OpenGL).
constexpr int kFallbackRenderer = 1;

// Page 14 value 8, "Output".
int RendererKind()
{
    auto* value = static_cast<OvMMPlayer::Option::ValueInt*>(OvMMPlayer::Option::GetOptionValue(14, 8));
    return value ? value->Get() : kFallbackRenderer;
}

}  // namespace

HRESULT SourceMediaStandIn::OpenFile(bool)
{
    m_opened = false;
    auto* director = Singleton<OvMMPlayer::Util::FilterDirector>::Instance();
    HRESULT hr = director->CreateGraph();
    if (FAILED(hr))
        return hr;
    // Presenter kinds need the presenters; until they are there, a kind that
    // cannot be made gives way to the plain renderer.
    if (FAILED(director->AddVideoRenderer(RendererKind(), m_video))) {
        director->ReleaseVideoRenderer();
        if (FAILED(director->AddVideoRenderer(kFallbackRenderer, m_video)))
            director->ReleaseVideoRenderer();
    }
    director->SetupVideo(false);
    director->AddAudioFilters();
    director->AddMpegDecoder();
    director->AddExtraFilters();
    if (m_owner)
        ::SendMessageW(m_owner, kMsgBeforeRender, 0, 0);
    hr = director->BuildSourceForFile(m_path);
    if (FAILED(hr))
        return hr;
    director->GetFilterManager()->AddPreloadedFilters();
    CComPtr<IBaseFilter> source = director->GetSourceFilter();
    if (!source)
        return E_FAIL;
    hr = director->GetGraph()->ConnectFilterOutputs(source, nullptr);
    if (FAILED(hr))
        return hr;
    director->CheckVideoChain();
    director->FindVideoRenderer();
    m_opened = true;
    return hr;
}
