// Say-again: the subtitle line now shown becomes a repeat section that the
// position timer keeps playback inside, until the command is given again or
// the next graph is ready.
#include "player/app/play_view.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "platform/ovavf/ovavf_interfaces.h"

using OvMMPlayer::Util::FilterDirector;

bool CPlayView::RepeatSubtitleLine(BYTE* on)
{
    if (m_sayAgain) {
        m_sayAgain = 0;
        m_subSectionStart = m_subSectionEnd = 0;
        return false;
    }
    FilterDirector* director = Singleton<FilterDirector>::Instance();
    CComPtr<ovavf::ISubtitleControl> control;
    if (CComPtr<IUnknown> unknown = director->GetTransformControl())
        unknown->QueryInterface(ovavf::IID_ISubtitleControl, reinterpret_cast<void**>(&control));
    LONGLONG start = 0, stop = 0;
    // S_FALSE: no line is shown now.
    if (!control || control->GetCurrentLine(&start, &stop) != S_OK)
        return false;
    m_subSectionStart = static_cast<int>(start / 10000);
    m_subSectionEnd = static_cast<int>(stop / 10000);
    if (on)
        *on = 1;
    m_sayAgain = 1;
    CComQIPtr<IMediaPosition, &IID_IMediaPosition> position(director->GetGraph().p);
    if (position)
        position->put_CurrentPosition(static_cast<REFTIME>(start / 10000000));
    return true;
}
