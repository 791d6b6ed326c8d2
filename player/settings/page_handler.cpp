#include "player/settings/page_handler.h"

#include "platform/mfcwin/wnd.h"
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

PageHandler::~PageHandler()
{
    // A dialog destroyed before its page leaves the page working without controls.
    if (m_page) {
        m_page->SetHandler(nullptr);
        m_page = nullptr;
    }
}

CWnd* PageHandler::GetControl(int)
{
    return nullptr;
}
PageHandler* PageHandler::GetSubHandler(int)
{
    return nullptr;
}
CWnd* PageHandler::AsWnd()
{
    return dynamic_cast<CWnd*>(this);
}
void PageHandler::OnTextsApplied() {}
void PageHandler::OnRefresh() {}
void PageHandler::OnPageHidden() {}

}  // namespace OvMMPlayer::Option
