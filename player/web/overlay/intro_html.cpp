#include "player/web/overlay/intro_html.h"

#include "framework/text/xml_escape.h"

namespace OvMMPlayer::Web {

namespace {

void ReplaceAll(std::wstring& text, const std::wstring& marker, const std::wstring& with)
{
    for (size_t at = 0; (at = text.find(marker, at)) != std::wstring::npos; at += with.size())
        text.replace(at, marker.size(), with);
}

std::wstring LinkStart(const wchar_t* id)
{
    return std::wstring(L"<a onfocus=\"this.blur()\" href=\"#\" id=\"") + id + L"\">";
}

std::wstring Escaped(const std::wstring& text)
{
    return XmlEscape(text.c_str()).GetString();
}

}  // namespace

std::wstring BuildIntroHtml(const IntroPage& page)
{
    std::wstring text = page.text;
    ReplaceAll(text, L"\n", L"<br/>");
    ReplaceAll(text, L"##_SHORTCUT_##", L"<font color=\"red\">" + Escaped(page.keyName) + L"</font>");
    ReplaceAll(text, L"##_SHOWCONFIG_START_##", LinkStart(kShowConfigLinkId));
    ReplaceAll(text, L"##_SHOWCONFIG_STOP_##", L"</a>");
    ReplaceAll(text, L"##_TEST_SAMPLE_START_##", LinkStart(kLaunchTestLinkId));
    ReplaceAll(text, L"##_TEST_SAMPLE_STOP_##", L"</a>");
    ReplaceAll(text, L"##_HELP_START_##",
               L"<a onfocus=\"this.blur()\" href=\"" + Escaped(page.helpPage) +
                   L"\" target=\"_blank\">");
    ReplaceAll(text, L"##_HELP_STOP_##", L"</a>");
    const std::wstring face = page.fontFace.empty() ? L"Arial" : page.fontFace;
    return L"<span style=\"font-family:" + Escaped(face) + L"; font-size:" + std::to_wstring(kIntroFontPoints) +
           L"pt; color:white;\">" + text + L"</span>";
}

}  // namespace OvMMPlayer::Web
