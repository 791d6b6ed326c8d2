#include "player/app/subtitle_menu_text.h"

#include "framework/text/xml_escape.h"

std::wstring SubtitleMenuText(HMENU menu)
{
    std::wstring text;
    const int count = menu ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        wchar_t caption[512] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        item.dwTypeData = caption;
        item.cch = 511;
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item))
            continue;
        if (item.fType & MFT_SEPARATOR) {
            text += L"$$separator$$\r\n";
        } else if (caption[0]) {
            text += XmlEscape(caption).GetString();
            text += (item.fState & MFS_CHECKED) ? L"|selected\r\n" : L"|\r\n";
        }
    }
    const size_t first = text.find_first_not_of(L"\r\n");
    if (first == std::wstring::npos)
        return {};
    const size_t last = text.find_last_not_of(L"\r\n");
    return text.substr(first, last - first + 1);
}
