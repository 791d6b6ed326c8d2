/*
 * Builds a player menu over a real option tree and reads it back as a flat list for tests to
 * search. Build creates the menu with a generator, Fill completes the static popups that are still
 * empty, and Collect records each item with the identifier of the menu that owns it. The Find
 * methods search that list and return pointers into it, which the next Build invalidates. The
 * generator stays a member so that the menu handle outlives the call to Build.
 */
#include "player/ui/menus/testing/menu_rig.h"

#include "player/settings/page.h"
#include "player/settings/values.h"

namespace MenuTest {

namespace {

// The language document behind the captions. FindText matches whole captions, so a changed title
// here also changes what a test has to search for.
constexpr wchar_t kTexts[] = LR"(<configuration>
<option><play><fullscreen_monitor title="Monitor"><current_monitor title="Current monitor"/></fullscreen_monitor></play></option>
<contextmenu title="Menu"><general title="Menu">
  <open title="Open"><file title="Open file"/><url title="Open address"/><folder title="Open folder"/>
    <simple_open title="Simple open"/><default title="Default open"/>
    <mode title="Mode"><file title="File"/><url title="Address"/><folder title="Folder"/><simple_open title="Simple"/></mode>
  </open>
  <close title="Close"/><skin title="Skin"/><exit title="Exit"/>
  <history title="History"><file title="Recent files"/><setting title="History settings"/></history>
  <screen title="Screen"><full title="Full screen"/><full_crop title="Full screen kept"/>
    <ratio title="Ratio"><use_aspect_ratio title="Keep ratio"/></ratio></screen>
  <play title="Play"><seek title="Seek"><left title="back"/><right title="ahead"/><begin title="To the start"/></seek></play>
  <video title="Video"><adjust title="Adjust"><brightness title="Brightness"><increament title="Brighter"/></brightness></adjust>
    <capture title="Capture"><clipboard title="To clipboard"/></capture><smooth title="Smooth"/></video>
  <audio title="Audio"><channel title="Channel"/><equalizer title="Equalizer"><use title="Use equalizer"/></equalizer>
    <output title="Output"><device title="Device"><auto title="Automatic"/></device></output></audio>
  <subtitle title="Subtitle"><lang title="Languages"/><stream_select><next_select title="Next language"/></stream_select></subtitle>
  <etc title="Other"><topmost title="Always on top"/><topmost_when_play title="On top while playing"/>
    <finish><play><shutdown title="Shut down after the file"/><close title="Close after the file"/></play>
      <playlist><shutdown title="Shut down after the list"/><close title="Close after the list"/></playlist>
      <nop title="Do nothing"/></finish></etc>
  <ravelo title="Overlay"><start title="Start overlay"/><stop title="Stop overlay"/></ravelo>
  <bookmark title="Bookmarks"><chapter title="Chapters"/><add title="Add bookmark"/></bookmark>
</general>
<dvd title="DVD"><prevChapter title="Previous chapter"/><nextChapter title="Next chapter"/><move title="Titles"/>
  <subtitle title="Sub-pictures"><show title="Show sub-pictures"/></subtitle><audio title="DVD audio"/>
  <menu><root title="Root menu"/></menu></dvd>
</contextmenu>
<common><day title="d"/><hour title="h"/><min title="min"/><sec title="sec"/><selectall title="All"/>
  <unknown title="Unknown"/><auto_select title="Automatic"/></common>
</configuration>)";

// Created without WS_VISIBLE, so nothing appears on screen. STATIC is a class the system registers
// itself, so the view needs no window class of its own.
HWND ViewWindow()
{
    return CreateWindowExW(0, L"STATIC", L"view", WS_POPUP, 100, 100, 200, 150, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

MenuView::MenuView() : window(ViewWindow()) {}

// DestroyWindow works only on the thread that created the window, so a view has to end on the
// thread that made it.
MenuView::~MenuView()
{
    DestroyWindow(window);
}

// Goes by position, so separators and popups are read as well as commands. For an invalid handle
// GetMenuItemCount gives -1, the loop never runs and the result is empty.
std::vector<ItemView> ReadMenu(HMENU menu)
{
    std::vector<ItemView> items;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        wchar_t text[512] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU | MIIM_STRING | MIIM_BITMAP;
        info.dwTypeData = text;
        // On input this is the buffer size; the call overwrites it with the text length, so it is
        // set anew for each item. Longer captions are cut to 511 characters and the terminator.
        info.cch = 512;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({info.wID, text, info.fState, info.fType, info.dwItemData, info.hSubMenu, info.hbmpItem});
    }
    return items;
}

// Gives 0 for a menu without data and, as the structure starts zeroed, also when the call fails.
// Fill and Collect both take 0 to mean that the popup is not a static one.
ULONG_PTR MenuData(HMENU menu)
{
    MENUINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIM_MENUDATA;
    GetMenuInfo(menu, &info);
    return info.dwMenuData;
}

// Members are built in the order the header declares them, so the language document is in place
// before the director, the view and the handler. The body then clears the option keys before it
// builds the pages.
MenuRig::MenuRig() : language(kTexts)
{
    OptionTest::ClearOptionKeys();
    director.BuildPages();
    director.SetPlayerHandler(&handler);
    SetPlayView(&anchor, &director);
}

MenuRig::~MenuRig()
{
    // The generator holds a pointer to the director, so it goes while the pages still exist. Left
    // to the member's own destruction, it would outlive DeletePages below.
    m_generator.reset();
    OvMMPlayer::MenuGenerator::FreeBookmarkThumbnails();
    SetPlayView(nullptr);
    director.SetPlayerHandler(nullptr);
    director.DeletePages();
}

// The number means what the value's type makes of it: a flag is on for anything but 0, an integer
// takes it as it is, and a group selects by it. A value that is null or of another type matches no
// cast and is reported as a test failure.
void MenuRig::SetOption(int page, int value, int number)
{
    using namespace OvMMPlayer::Option;
    Value* v = director.GetValue(page, value);
    if (auto* flag = dynamic_cast<ValueBool*>(v))
        flag->Set(number != 0);
    else if (auto* n = dynamic_cast<ValueInt*>(v))
        n->Set(number);
    else if (auto* group = dynamic_cast<ValueGroupBase*>(v))
        group->Select(number);
    else
        ADD_FAILURE() << "no number value " << page << "/" << value;
}

void MenuRig::SetText(int page, int value, const wchar_t* text)
{
    auto* v = dynamic_cast<OvMMPlayer::Option::ValueString*>(director.GetValue(page, value));
    // A failed ASSERT leaves only this function; the calling test carries on with the text unset.
    ASSERT_TRUE(v);
    v->FromString(text);
}

// Works on a snapshot of this menu. New items go only into its submenus, so the snapshot stays
// valid.
void MenuRig::Fill(HMENU menu)
{
    for (const ItemView& item : ReadMenu(menu)) {
        if (!item.submenu)
            continue;
        const ULONG_PTR id = MenuData(item.submenu);
        // The view fills static popups when they open; the DVD ones are built.
        if (id && GetMenuItemCount(item.submenu) == 0) {
            OvMMPlayer::MenuGenerator filler(&director);
            filler.AppendMenuTo(item.submenu, static_cast<int>(id));
        }
        // Runs after the append, so popups nested in newly added items are filled too.
        Fill(item.submenu);
    }
}

// Depth first: a popup is recorded before its own items. A static popup with menu data 7 gets the
// identifier 7, and its items are stored with owner 7.
void MenuRig::Collect(HMENU menu, int owner)
{
    for (ItemView item : ReadMenu(menu)) {
        // A static popup is known by its menu data; a built one only by its caption.
        const int id = item.submenu && MenuData(item.submenu) ? static_cast<int>(MenuData(item.submenu)) : -1;
        // A built popup ends up with -1 as an unsigned value, and its items share the owner -1.
        if (item.submenu)
            item.id = static_cast<UINT>(id);
        m_items.emplace_back(owner, item);
        if (item.submenu)
            Collect(item.submenu, id);
    }
}

HMENU MenuRig::Build(int menu)
{
    // Cleared before anything can fail, so after a failed build the searches find nothing rather
    // than items of the previous menu.
    m_items.clear();
    m_generator = std::make_unique<OvMMPlayer::MenuGenerator>(&director);
    if (!m_generator->Build(menu))
        return nullptr;
    HMENU built = m_generator->GetMenu().GetSafeHmenu();
    // Has to come before Collect, which records only the items present at that moment.
    Fill(built);
    Collect(built, menu);
    return built;
}

// Popups are skipped because their identifier is a menu's and could equal a command's.
const ItemView* MenuRig::Find(UINT id)
{
    for (const auto& [owner, item] : m_items)
        if (item.id == id && !item.submenu)
            return &item;
    return nullptr;
}

const ItemView* MenuRig::FindText(const wchar_t* text)
{
    // Without a tab, find gives npos and substr keeps the whole caption. "Open file\tCtrl+O" is
    // compared as "Open file".
    for (const auto& [owner, item] : m_items)
        if (item.text.substr(0, item.text.find(L'\t')) == text)
            return &item;
    return nullptr;
}

// Unlike Find, this also matches popups, by the menu identifier that Collect stored for them.
const ItemView* MenuRig::FindIn(int menu, UINT id)
{
    for (const auto& [owner, item] : m_items)
        if (owner == menu && item.id == id)
            return &item;
    return nullptr;
}

}  // namespace MenuTest
