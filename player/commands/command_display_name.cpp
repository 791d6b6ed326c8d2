// Display names of the catalogue's commands, built from the texts under
// "//contextmenu/general/" of the language document.
#include <cwchar>

#include "framework/dshow/device_lists.h"
#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "player/commands/command_catalog.h"
#include "player/commands/menu_item_ids.h"

namespace OvMMPlayer {

namespace {

constexpr wchar_t kMenuRoot[] = L"//contextmenu/general/";
constexpr int kFirstSeekStep = 0x1816;
constexpr int kLastSeekStep = 0x181D;
constexpr int kFirstAudioOutput = 0x1C8E;
constexpr int kLastAudioOutput = 0x1CB1;

std::wstring Text(const std::wstring& path)
{
    return Singleton<LanguageText>::Instance()->GetText(path.c_str());
}

// The texts of every leading run of the path's segments, each followed by
// "."; the trailing full stops removed.
std::wstring JoinSegmentTexts(const wchar_t* path)
{
    std::wstring joined;
    const std::wstring whole = path;
    for (size_t end = whole.find(L'/');; end = whole.find(L'/', end + 1)) {
        const std::wstring text = Text(kMenuRoot + whole.substr(0, end));
        if (!text.empty())
            joined += text + L".";
        if (end == std::wstring::npos)
            break;
    }
    while (!joined.empty() && joined.back() == L'.')
        joined.pop_back();
    return joined;
}

// The language document doubles ampersands for menus.
void UndoubleAmpersands(std::wstring& text)
{
    for (size_t at = text.find(L"&&"); at != std::wstring::npos; at = text.find(L"&&", at + 1))
        text.erase(at, 1);
}

}  // namespace

std::wstring CommandCatalog::GetRowDisplayName(int position)
{
    const int command = CommandAt(position);
    if (command < 0)
        return {};
    if (command >= kFirstSeekStep && command <= kLastSeekStep) {
        const int k = command - kFirstSeekStep;
        wchar_t name[1200] = {};
        swprintf(name, 1200, L"%ls - %ls %d", Text(std::wstring(kMenuRoot) + L"play").c_str(),
                 k % 2 ? L"Seek Next" : L"Seek Prev", k / 2 + 1);
        return name;
    }
    std::wstring name = JoinSegmentTexts(GetRow(FindRow(command))->path);
    if (command < kFirstAudioOutput || command > kLastAudioOutput)
        UndoubleAmpersands(name);
    return name;
}

std::wstring CommandCatalog::GetDisplayName(int command)
{
    if (InRange(command, ItemId::kFirstAudioDevice, ItemId::kLastAudioDevice))
        return GetAudioDeviceCommandName(command);
    const int position = IndexOfCommand(command);
    return position < 0 ? std::wstring() : GetRowDisplayName(position);
}

std::wstring GetAudioDeviceCommandName(int command)
{
    const CString device =
        Singleton<AudioRendererList>::Instance()->GetFriendlyName(command - ItemId::kFirstAudioDevice);
    std::wstring name = JoinSegmentTexts(L"audio/output/device");
    if (!name.empty()) {
        for (wchar_t& c : name)
            if (c == L'/')
                c = L'&';
        name += L" - ";
        name += device.GetString();
    } else {
        name = Text(std::wstring(kMenuRoot) + L"audio/output/device");
    }
    UndoubleAmpersands(name);
    return name;
}

}  // namespace OvMMPlayer
