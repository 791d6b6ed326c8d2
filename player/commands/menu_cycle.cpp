// Stepping to the next choice of a run-time menu without showing it: the
// menu is built into a popup, and the choice after its checked one runs.
#include "player/commands/command_handler.h"

#include <vector>

#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/playback/graph_streams.h"
#include "player/playback/handler_video_features.h"

namespace OvMMPlayer {

namespace {

constexpr int kAudioStreamMenu = 273;
constexpr int kLanguageMenu = 282;
constexpr int kFirstAudioStream = 7286;
constexpr int kFirstLanguage = 7739;
// Stored in an item's data to mark it as a choice. CycleMenuItem skips items without it, so a
// builder has to set it on what may be stepped to.
constexpr ULONG_PTR kCycleMark = 1;

CommandHandler::MenuBuilder& Builder()
{
    // One builder shared by all command handlers, created on first use so that it can be set at
    // any point during start-up.
    static CommandHandler::MenuBuilder builder;
    return builder;
}

void AppendChoice(HMENU menu, int id, const wchar_t* name, bool checked)
{
    AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), id, name);
    // AppendMenuW cannot set the item data of a text item, so the mark goes on in a second call,
    // which finds the item by its identifier.
    MENUITEMINFOW info = {sizeof(info)};
    info.fMask = MIIM_DATA;
    info.dwItemData = kCycleMark;
    SetMenuItemInfoW(menu, id, FALSE, &info);
}

// Until the menu generator is bound: the audio streams of the graph (else
// of the audio transform) and the subtitle transform's languages.
bool BuildStreamMenu(int menu, HMENU popup)
{
    auto* director = Singleton<FilterDirector>::Instance();
    if (menu == kAudioStreamMenu) {
        CComPtr<IGraphBuilder2> graph = director->GetGraph();
        if (graph && ForEachGraphStream(graph, StreamKind::kAudio, [&](int n, const std::wstring& name, bool on) {
                AppendChoice(popup, kFirstAudioStream + n, name.c_str(), on);
                return false;
            }))
            return true;
        CComPtr<ovavf::IAudioTransformControl> control;
        if (CComPtr<IBaseFilter> transform = director->GetAudioTransform())
            transform->QueryInterface(ovavf::IID_IAudioTransformControl, reinterpret_cast<void**>(&control));
        // This test also covers a missing transform and a failed query, since both leave the
        // pointer null.
        if (!control)
            return false;
        const int count = static_cast<int>(control->GetStreamCount());
        const int current = control->GetCurrentStream();
        for (int i = 0; i < count; ++i) {
            // Zeroed for each stream, so a name that is not filled in shows as empty.
            wchar_t name[256] = {};
            control->GetStreamName(i, name, 256);
            AppendChoice(popup, kFirstAudioStream + i, name, i == current);
        }
        return true;
    }
    if (menu == kLanguageMenu) {
        CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
        // With -1 no item is checked, and CycleMenuItem then runs nothing.
        int count = 0, current = -1;
        if (!control || FAILED(control->GetLanguageCount(&count)) || FAILED(control->GetSelectedLanguage(&current)))
            return false;
        for (int i = 0; i < count; ++i) {
            LPWSTR name = nullptr;
            control->GetLanguageName(i, &name);
            AppendChoice(popup, kFirstLanguage + i, name ? name : L"", i == current);
            // Freed only after AppendChoice, as the menu makes its own copy of the text. A null
            // pointer is allowed here.
            CoTaskMemFree(name);
        }
        return true;
    }
    return false;
}

}  // namespace

void CommandHandler::SetMenuBuilder(MenuBuilder builder)
{
    Builder() = std::move(builder);
}

// The popup is never shown; it only carries the choices from the builder to the loop that reads
// them.
void CommandHandler::CycleMenuItem(int menu)
{
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return;
    const bool built = Builder() ? Builder()(menu, popup) : BuildStreamMenu(menu, popup);
    std::vector<int> choices;
    int checked = -1;
    // A failed build counts as no items, so the function still gets to DestroyMenu.
    for (int i = 0, n = built ? GetMenuItemCount(popup) : 0; i < n; ++i) {
        MENUITEMINFOW info = {sizeof(info)};
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_DATA;
        if (!GetMenuItemInfoW(popup, i, TRUE, &info) || info.wID == 0 || !(info.dwItemData & kCycleMark))
            continue;
        // Records the position among the choices, not in the menu, so separators and unmarked
        // items do not shift the step.
        if (info.fState & MFS_CHECKED)
            checked = static_cast<int>(choices.size());
        choices.push_back(static_cast<int>(info.wID));
    }
    DestroyMenu(popup);
    // Wraps at the end: with three choices and the last one checked, (2 + 1) % 3 is 0, the first.
    // A checked item means the list is not empty, so the division is valid.
    if (checked >= 0)
        Execute(choices[(checked + 1) % choices.size()]);
}

}  // namespace OvMMPlayer
