/*
 * Builds the introduction page from the language text and two options, and acts on clicks on its
 * links. FillIntroHtml starts from defaults, replaces what the view's options supply, keeps the
 * HTML in m_html and hands it to SetElementHtml. OnLinkClick compares the id with two known links
 * and returns false for others, which the caller may then handle.
 */
#include "player/app/os_logo_dialog.h"

#include <cwchar>

#include "framework/system/folders.h"
#include "player/app/play_view.h"
#include "player/commands/command_options.h"
#include "player/commands/key_codes.h"
#include "player/settings/language_lookup.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/settings/director.h"
#include "player/settings/values.h"
#include "player/web/overlay/intro_html.h"
#include "player/web/web_requests.h"

#include <shellapi.h>

namespace {

using OvMMPlayer::Option::kShortcutRVPage;
using OvMMPlayer::Option::kSubtitlePage;

}  // namespace

void COSLogoDialog::FillIntroHtml()
{
    OvMMPlayer::Web::IntroPage page;
    // Stays when there is no view, no stored number, or no text for the key code.
    page.keyName = L"F10";
    if (CPlayView* view = GetPlayView()) {
        int code = 0;
        std::wstring name;
        if (OvMMPlayer::ReadOptionNumber(view->GetDirector()->GetPage(kShortcutRVPage), 0, &code) &&
            OvMMPlayer::KeyCodeToText(static_cast<DWORD>(code), name, false))
            page.keyName = name;
        // A null value passes through the cast and leaves the page's font as it was.
        if (auto* font = static_cast<OvMMPlayer::Option::ValueString*>(
                OvMMPlayer::Option::GetOptionValue(kSubtitlePage, OvMMPlayer::Option::PageSubtitle::kFontName)))
            page.fontFace = font->Get().GetString();
    }
    page.text = OvMMPlayer::Option::LookupText(L"//common/osmode");
    page.helpPage = OvMMPlayer::Web::OverlayHelpPage(L"ravelologo");
    m_html = OvMMPlayer::Web::BuildIntroHtml(page);
    SetElementHtml(OvMMPlayer::Web::kIntroCellId, m_html);
}

bool COSLogoDialog::OnLinkClick(const wchar_t* id)
{
    if (!id)
        return false;
    if (wcscmp(id, OvMMPlayer::Web::kShowConfigLinkId) == 0) {
        if (CPlayView* view = GetPlayView())
            view->ShowSettingFrame(0);
        return true;
    }
    if (wcscmp(id, OvMMPlayer::Web::kLaunchTestLinkId) == 0) {
        // The constant begins with a backslash; adding 1 skips it, giving the relative name
        // "DORize.exe".
        const std::wstring program = GetProgramFilePath(kTestProgram + 1);
        ::ShellExecuteW(nullptr, L"open", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return true;
    }
    return false;
}
