// Remembered audio and picture-subtitle choices, re-selected on the next
// media's graph when it offers the same list; the chapter list built at
// graph ready; and the status text shown through 0x3501.
#include "player/app/play_view.h"

#include "framework/dshow/media_queries.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/app/chapter_sources.h"
#include "player/app/stream_memory.h"
#include "player/graph/filter_director.h"

using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Util::FilterDirector;

namespace {

// Finds the filter in the current graph that offers stream selection. With no graph, or no such
// filter, the result is null, so each caller tests it before listing streams.
CComQIPtr<IAMStreamSelect, &IID_IAMStreamSelect> GraphStreamSelect()
{
    CComPtr<IGraphBuilder2> graph = Singleton<FilterDirector>::Instance()->GetGraph();
    CComQIPtr<IFilterGraph> filters(graph.p);
    return CComQIPtr<IAMStreamSelect, &IID_IAMStreamSelect>(filters ? FindStreamSelectFilter(filters) : nullptr);
}

// The query's result is not checked: without an audio transform, or without this interface on it,
// the pointer stays null and callers read that as "no transform inputs".
CComPtr<ovavf::IAudioTransformControl> AudioTransformStreams()
{
    CComPtr<ovavf::IAudioTransformControl> control;
    if (CComPtr<IBaseFilter> filter = Singleton<FilterDirector>::Instance()->GetAudioTransform())
        filter->QueryInterface(ovavf::IID_IAudioTransformControl, reinterpret_cast<void**>(&control));
    return control;
}

std::wstring TransformInputName(ovavf::IAudioTransformControl* control, int index)
{
    wchar_t name[512] = {};
    if (FAILED(control->GetStreamName(index, name, 512)))
        return {};
    // Ends the text even if the filter filled all 512 characters.
    name[511] = 0;
    return name;
}

}  // namespace

// The view's end of a subtitle switch: it notes the list and index, which ReselectSubpictureStream
// compares with the next media's graph.
void CPlayView::EnableSubtitleStream(int index)
{
    RecordSubpictureStreams(index);
}

void CPlayView::SetSubtitleCharset(int charset)
{
    // UpdateSubtitlePicture holds the same lock while it works.
    ScopedLock guard(m_lock);
    m_subtitleCharset = charset;
}

bool CPlayView::RecordSubpictureStreams(int index)
{
    CComQIPtr<IAMStreamSelect, &IID_IAMStreamSelect> select = GraphStreamSelect();
    if (!select)
        return false;
    if (!ListKindStreams(select, StreamKindOf::kSubpicture, m_subpictureNames))
        return false;
    // Index and names belong together as one remembered choice, so the index is stored only after
    // the listing succeeded.
    m_subpictureIndex = index;
    return !m_subpictureNames.empty();
}

// Returns true only when the graph itself listed audio names; SwitchAudioStream takes false as the
// sign to ask the audio transform instead.
bool CPlayView::RecordAudioStreamsInGraph(int index)
{
    CComQIPtr<IAMStreamSelect, &IID_IAMStreamSelect> select = GraphStreamSelect();
    if (!select)
        return false;
    const bool listed = ListKindStreams(select, StreamKindOf::kAudio, m_audioNames);
    // The index is checked against the fresh list before it is used. With three names, index 3 or
    // -1 shows no text, yet it is still stored below.
    if (listed && index >= 0 && static_cast<size_t>(index) < m_audioNames.size())
        SetStatusText(m_audioNames[index].c_str());
    m_audioIndex = index;
    return listed && !m_audioNames.empty();
}

// Records a switch that the user will expect again on the next media. The graph's own list comes
// first; the transform's inputs are read only when the graph has none.
void CPlayView::SwitchAudioStream(int index)
{
    if (RecordAudioStreamsInGraph(index))
        return;
    m_audioNames.clear();
    CComPtr<ovavf::IAudioTransformControl> control = AudioTransformStreams();
    if (!control)
        return;
    const int count = static_cast<int>(control->GetStreamCount());
    for (int i = 0; i < count; ++i) {
        const std::wstring name = TransformInputName(control, i);
        // A nameless input is left out, which makes the list shorter than the input count.
        // ReselectAudioStream then finds different sizes and does not match.
        if (name.empty())
            continue;
        m_audioNames.push_back(name);
        // Compares the input's number, not its place in m_audioNames, because skipped inputs shift
        // the places.
        if (i == index)
            SetStatusText((L"[ " + name + L" ]").c_str());
    }
    m_audioIndex = index;
}

bool CPlayView::ReselectAudioStreamInGraph()
{
    CComQIPtr<IAMStreamSelect, &IID_IAMStreamSelect> select = GraphStreamSelect();
    // The new graph's names go into a local list, so the remembered names survive the comparison.
    std::vector<std::wstring> offered;
    if (!select || !ListKindStreams(select, StreamKindOf::kAudio, offered))
        return false;
    if (!RememberedChoiceApplies(offered, m_audioIndex, m_audioNames))
        return false;
    return m_playerHandler.SelectAudioStreamInGraph(m_audioIndex);
}

// Tries the graph's streams, then the transform's inputs, the same order in which
// SwitchAudioStream records them. True means a remembered choice was found to fit and was asked
// for.
bool CPlayView::ReselectAudioStream()
{
    if (ReselectAudioStreamInGraph())
        return true;
    if (CComPtr<ovavf::IAudioTransformControl> control = AudioTransformStreams()) {
        const int n = static_cast<int>(control->GetStreamCount());
        // A single input leaves nothing to choose. Beyond that the index must be in range and the
        // counts equal, which also keeps m_audioNames[i] below within bounds. With n = 2, index 1
        // and two names the name comparison starts; with three names it does not.
        bool same = n > 1 && m_audioIndex >= 0 && m_audioIndex < n && m_audioNames.size() == static_cast<size_t>(n);
        for (int i = 0; same && i < n; ++i)
            same = TransformInputName(control, i) == m_audioNames[i];
        if (same) {
            control->SelectStream(m_audioIndex);
            return true;
        }
    }
    // Nothing fitted, so the names are forgotten and a later media is not matched against them.
    m_audioNames.clear();
    return false;
}

// Both ways of failing clear the remembered names. Unlike the audio version, success means only
// that the switch was requested; the handler's own outcome is not looked at.
bool CPlayView::ReselectSubpictureStream()
{
    CComQIPtr<IAMStreamSelect, &IID_IAMStreamSelect> select = GraphStreamSelect();
    std::vector<std::wstring> offered;
    if (!select || !ListKindStreams(select, StreamKindOf::kSubpicture, offered)) {
        m_subpictureNames.clear();
        return false;
    }
    if (!RememberedChoiceApplies(offered, m_subpictureIndex, m_subpictureNames)) {
        m_subpictureNames.clear();
        return false;
    }
    // The handler's switch ends in EnableSubtitleStream, which records the list again.
    m_playerHandler.SelectSubtitleStream(m_subpictureIndex);
    return true;
}

// Replaces the old chapter list with one collected from the filters now in the graph. Without a
// graph the new bag is still kept and is filled from an empty filter list; if the bag can't be
// made, m_chapters stays null.
void CPlayView::BuildChapterList()
{
    m_chapters.Release();
    HRESULT hr = S_OK;
    auto* bag = new ChapterBag(nullptr, &hr);
    CComPtr<IDSMChapterBag> list;
    // The query puts the first counted reference into list. Until it succeeds nobody owns the raw
    // object, which is why the failure path deletes it by hand.
    if (FAILED(hr) || FAILED(bag->NonDelegatingQueryInterface(__uuidof(IDSMChapterBag), reinterpret_cast<void**>(&list)))) {
        delete bag;
        return;
    }
    m_chapters = list;
    m_chapters->RemoveAllChapters();
    std::vector<CComPtr<IBaseFilter>> filters;
    CComPtr<IGraphBuilder2> graph = Singleton<FilterDirector>::Instance()->GetGraph();
    CComPtr<IEnumFilters> enumerator;
    // The step releases filter before the next Next call, since CComPtr expects to be empty when
    // its address is taken; the vector holds its own reference.
    if (graph && SUCCEEDED(graph->EnumFilters(&enumerator)) && enumerator)
        for (CComPtr<IBaseFilter> filter; enumerator->Next(1, &filter, nullptr) == S_OK; filter.Release())
            filters.push_back(filter);
    CollectChapters(filters, m_chapters);
}

// The caller receives its own reference and must release it. The result is null before a list has
// been built.
IDSMChapterBag* CPlayView::GetChapterBag() const
{
    if (m_chapters)
        m_chapters.p->AddRef();
    return m_chapters.p;
}

// Stores the text and leaves the showing to a posted message, so OnStatusText reads whatever is
// stored when it runs: of two quick calls, the later text may show twice. Null becomes empty text,
// which shows nothing.
void CPlayView::SetStatusText(const wchar_t* text)
{
    m_statusText = text ? text : L"";
    if (m_hWnd)
        PostMessage(kMsgStatusText, 0, 0);
}

LRESULT CPlayView::OnStatusText(WPARAM, LPARAM)
{
    if (!m_statusText.IsEmpty())
        ShowOsdMessage(m_statusText, 3000, true);
    return 0;
}
