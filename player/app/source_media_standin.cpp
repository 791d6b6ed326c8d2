#include "player/app/source_media_standin.h"

#include "framework/threading/singleton.h"
#include "player/app/play_view.h"
#include "player/graph/filter_director.h"

HRESULT SourceMediaStandIn::OpenFile(bool)
{
    auto* director = Singleton<OvMMPlayer::Util::FilterDirector>::Instance();
    HRESULT hr = director->CreateGraph();
    if (FAILED(hr))
        return hr;
    CComPtr<IGraphBuilder2> graph = director->GetGraph();
    if (!graph)
        return E_FAIL;
    if (m_owner)
        ::SendMessageW(m_owner, kMsgBeforeRender, 0, 0);
    hr = graph->RenderFile(m_path.c_str(), nullptr);
    if (FAILED(hr))
        return hr;
    director->SyncWithGraph();
    m_opened = true;
    return hr;
}
