// Stand-ins for the subtitle loading at open, which is not part of the
// program yet; they go when it lands. The saved SAMI file is loaded again by
// its own path, and no name counts as a preferred language.
#include "player/playback/player_handler.h"

#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"

namespace OvMMPlayer {

bool PlayerHandler::LoadMatchingSubtitle(const std::wstring& path, bool)
{
    CComQIPtr<ovavf::ISubtitleControl, &ovavf::IID_ISubtitleControl> control =
        Singleton<FilterDirector>::Instance()->GetTransformControl();
    CComBSTR file(path.c_str());
    return control && control->LoadSubtitleFile(file) == S_OK;
}

bool PlayerHandler::IsPreferredSubtitleLanguage(const wchar_t*) const
{
    return false;
}

}  // namespace OvMMPlayer
