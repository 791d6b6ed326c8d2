#include "player/commands/command_handler.h"

#include "player/commands/command_catalog.h"
#include "player/commands/key_mapper.h"
#include "player/commands/menu_item_ids.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"

namespace OvMMPlayer {

namespace {

constexpr int kMinimizeCommand = 0x1003;
// The DVD map's defaults: previous and next chapter.
constexpr DefaultKey kDvdKeys[] = {{0x21, 0x3002}, {0x22, 0x3003}};

void BindNamed(KeyMapper& map, const CommandCatalogRow& row)
{
    if (!row.defaultKey)
        return;
    map.AddBinding(row.defaultKey, row.command);
    map.AddName(row.name, row.command);
}

}  // namespace

CommandHandler::CommandHandler(PlayerHandler* owner) : m_owner(owner) {}

CommandHandler::~CommandHandler() = default;

Option::Director* CommandHandler::GetDirector() const
{
    return m_owner ? m_owner->GetDirector() : nullptr;
}

HandlerView* CommandHandler::GetView() const
{
    return m_owner ? m_owner->GetPlayView() : nullptr;
}

Option::Page* CommandHandler::PageOf(int index) const
{
    Option::Director* director = GetDirector();
    return director ? director->GetPage(index) : nullptr;
}

void CommandHandler::RegisterCommands()
{
    KeyMapper& map = m_owner->GetKeyMap();
    const CommandCatalogRow* rows = CommandCatalog::GetTable();
    for (int i = 0; i < CommandCatalog::GetCount(); ++i)
        BindNamed(map, rows[i]);
    const CommandCatalogRow* menus = CommandCatalog::GetMenuCommands();
    for (int i = 0; i < CommandCatalog::kMenuCommandCount; ++i)
        BindNamed(map, menus[i]);
    const DefaultKey* extra = CommandCatalog::GetExtraKeys();
    for (int i = 0; i < CommandCatalog::kExtraKeyCount; ++i)
        map.AddBinding(extra[i].key, extra[i].command);
    for (const DefaultKey& key : kDvdKeys)
        m_owner->KeyMapOf(key.command).AddBinding(key.key, key.command);
    RegisterHandler(kMinimizeCommand, [this] { MinimizeWindow(); });
}

void CommandHandler::RegisterOSDTexts()
{
    // The other families' feedback-text functions come through RegisterOSDText.
    RegisterAudioTexts();
    RegisterSubtitleTexts();
    RegisterPlaybackTexts();
    RegisterScreenTexts();
}

void CommandHandler::RegisterOSDTexts(int first, int last, bool (CommandHandler::*text)(int, std::wstring&))
{
    for (int id = first; id <= last; ++id)
        RegisterOSDText(id, [this, text](int command, std::wstring& out) { return (this->*text)(command, out); });
}

void CommandHandler::RegisterHandlers()
{
    RegisterMainWindowHandlers();
    RegisterOpenHandlers();
    RegisterAudioHandlers();
    RegisterEqPresetHandlers();
    RegisterSubtitleHandlers();
    RegisterWindowHandlers();
    RegisterBookmarkHandlers();
    RegisterScreenHandlers();
    RegisterPlaybackHandlers();
    RegisterVideoHandlers();
    RegisterPanScanHandlers();
    RegisterDvdHandlers();
    // Full screen on the current monitor: accepted, and nothing to change.
    RegisterHandler(ItemId::kCurrentMonitor, [] {});
}

void CommandHandler::RegisterHandler(int command, Handler handler)
{
    m_handlers.emplace(command, std::move(handler));
}

void CommandHandler::RegisterOSDText(int command, TextFunction text)
{
    m_texts.emplace(command, std::move(text));
}

bool CommandHandler::Execute(int command)
{
    bool handled = true;
    auto it = m_handlers.find(command);
    if (it != m_handlers.end())
        it->second();
    else
        handled = ExecuteRange(command);
    ShowCommandOSD(command);
    return handled;
}

bool CommandHandler::PostMenuCommand(int menu)
{
    HandlerView* view = GetView();
    HWND main = view ? view->GetMainWindow() : nullptr;
    return main && PostMessageW(main, kMenuMessage, static_cast<WPARAM>(menu), 0);
}

void CommandHandler::ShowCommandOSD(int command)
{
    // Values applied for a state change are not the user's commands.
    if (!m_owner || m_owner->GetNotification() != 0)
        return;
    auto it = m_texts.find(command);
    if (it == m_texts.end())
        return;
    std::wstring text;
    it->second(command, text);
    if (!text.empty())
        m_owner->ShowOSD(L"%s", text.c_str());
}

}  // namespace OvMMPlayer
