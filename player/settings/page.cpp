/*
 * Creates the values of an option page from its tables and moves them between the registry, a
 * DataStream, the dialog and the player. Initialize fills the tables, overlays defaults from the
 * language document and then creates the values. From there on an index means both a position in
 * m_values and a row of the value table. A value is passed to the player by Apply, then saved and
 * shown by Commit, the order ResetAll uses. Registry access goes through OpenRegistryKey, which
 * gives null in portable mode.
 */
#include "player/settings/page.h"

#include <cwctype>

#include "framework/system/folders.h"
#include "framework/system/registry.h"
#include "platform/mfcwin/wnd.h"
#include "player/settings/director.h"
#include "player/settings/language_lookup.h"
#include "player/commands/command_handler.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_handler.h"
#include "player/settings/settings_file.h"
#include "player/settings/data_stream.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

namespace {

// Turns a page path into the form used in language lookups, so Play\OSD becomes play/osd.
CString LanguageNodeOf(const CString& path)
{
    CString node = path;
    node.MakeLower();
    node.Replace(L'\\', L'/');
    return node;
}

// The caller must rule out null. On an empty string the first comparison fails and path[1] is not
// read.
bool IsAbsoluteLanguagePath(const wchar_t* path)
{
    return path[0] == L'/' && path[1] == L'/';
}

}  // namespace

Page::Page(const wchar_t* name, Director* director, PageHandler* handler)
    : m_name(name), m_handler(handler), m_director(director)
{
    // The handler learns its page here and is detached in the destructor, so it must still be
    // alive then.
    if (m_handler)
        m_handler->SetPage(this);
}

Page::~Page()
{
    if (m_handler)
        m_handler->DetachPage();
    // A virtual call in a destructor does not reach overrides in subclasses, so this is Page's own
    // version. The children are only forgotten, because the Director owns them.
    DeleteValues();
    m_children.clear();
}

bool Page::Initialize()
{
    // The tables come first because the value constructors take their defaults from the rows.
    PrepareTables();
    return CreateValues();
}

void Page::PrepareTables()
{
    FillControlTable();
    FillValueTable();
    // Needs both tables: the value row names the control, and the control row supplies its kind
    // and language path.
    LoadDefaults();
}

void Page::FillValueTable() {}
void Page::FillControlTable() {}

// Uses the distance from the first ID as the row number. With a range of 100 to 110, ID 103 gives
// row 3, and ID 110 gives null because the end is exclusive.
const ControlTableRow* Page::GetControlRow(int controlId) const
{
    const IndexRange range = GetControlRange();
    const ControlTableRow* table = GetControlTable();
    if (!table || controlId < range.first || controlId >= range.end)
        return nullptr;
    return &table[controlId - range.first];
}

const ValueTableRow* Page::GetValueRow(int index) const
{
    const IndexRange range = GetValueRange();
    const ValueTableRow* table = GetValueTable();
    if (!table || index < range.first || index >= range.end)
        return nullptr;
    return &table[index - range.first];
}

bool Page::CreateValues()
{
    const IndexRange range = GetValueRange();
    // Values are appended in row order, because ApplyValue and ResetValue use the position in
    // m_values as the row number.
    for (int i = range.first; i < range.end; ++i) {
        // A page with a non-empty value range must have a table, or this dereferences null.
        // PageTables keeps that rule by returning null only when its range is empty.
        const ValueTableRow& row = *GetValueRow(i);
        const int id = static_cast<int>(row.controlId);
        // A 64-bit build cuts off half of a text pointer here, so string rows read DefaultText
        // instead.
        const int def = static_cast<int>(row.defaultValue);
        Value* value = nullptr;
        switch (row.type) {
        case kTypeString: value = new ValueString(id, row.key, row.DefaultText()); break;
        case kTypeBool: value = new ValueBool(id, row.key, row.defaultValue != 0); break;
        case kTypeInt: value = new ValueInt(id, row.key, def); break;
        case kTypeColor: value = new ValueColor(id, row.key, static_cast<COLORREF>(row.defaultValue)); break;
        case kTypePercent: value = new ValuePercent(id, row.key, def); break;
        case kTypeGroup:
            value = new ValueGroup<Value>(id, row.key, def);
            value->SetOwner(this);
            break;
        case kTypeRange: value = new ValueRange(id, row.key, def, 0, 100, 2); break;
        default: break;
        }
        if (value)
            AddValue(value);
    }
    return true;
}

// Takes ownership: DeleteValues deletes the pointer later, so it must come from new and be added
// only once.
void Page::AddValue(Value* value)
{
    value->SetOwner(this);
    m_values.push_back(value);
}

void Page::DeleteValues()
{
    for (Value* value : m_values)
        delete value;
    // Without this the destructor would delete the same values again after an earlier call.
    m_values.clear();
}

Value* Page::GetValue(int index) const
{
    if (index < 0 || index >= GetValueCount())
        return nullptr;
    return m_values[index];
}

int Page::IndexOfValue(const Value* value) const
{
    // Compares pointers, not contents, so null or a value of another page gives -1.
    for (int i = 0; i < GetValueCount(); ++i)
        if (m_values[i] == value)
            return i;
    return -1;
}

bool Page::IsValueIndex(int index) const
{
    const IndexRange range = GetValueRange();
    return index >= range.first && index < range.end;
}

void Page::AddChild(Page* page)
{
    // The parent also determines the result of GetPath, so a nested page must be attached before
    // Initialize looks up its defaults.
    page->m_parent = this;
    m_children.push_back(page);
}

Page* Page::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_children[index];
}

// Builds the path from the top down and leaves out the name of the root. Page B below A below the
// root gives A\B, while the root itself gives its own name. The recursive call empties the string
// first, so this page's name has to be appended after it.
void Page::GetPath(CString& path) const
{
    path.Empty();
    if (m_parent && m_director && m_parent != m_director->GetRoot()) {
        m_parent->GetPath(path);
        path += L'\\';
    }
    path += m_name;
}

// Points the Director's registry object at the key of this page below the install key. Null means
// no Director, portable mode or a key that could not be set, and the callers then leave without
// reading or writing. The object is not theirs to delete.
CRegistry* Page::OpenRegistryKey(bool create)
{
    // In portable mode the settings file is the only store of option values.
    if (!m_director || IsPortableMode())
        return nullptr;
    CString path;
    GetPath(path);
    CRegistry* registry = m_director->GetRegistry();
    registry->SetRootKey(HKEY_CURRENT_USER);
    return registry->SetKey(CString(ProgramFolders::kInstallKey) + L"\\" + path, create) ? registry : nullptr;
}

void Page::ApplyTexts()
{
    if (!m_handler)
        return;
    CString pagePath;
    GetPath(pagePath);
    const CString node = LanguageNodeOf(pagePath);
    const IndexRange range = GetControlRange();
    for (int c = range.first; c < range.end; ++c) {
        const ControlTableRow* row = GetControlRow(c);
        CWnd* control = m_handler->GetControl(c);
        if (!row || !row->languagePath)
            continue;
        const int kind = static_cast<int>(row->kind);
        if (!IsAbsoluteLanguagePath(row->languagePath)) {
            // A relative path is searched below the page's own node. For page A\B and path c this
            // gives //configuration/option/a/b/c, and an empty path means the page node itself.
            CString path = L"//configuration/option/" + node;
            if (*row->languagePath)
                path += CString(L"/") + row->languagePath;
            std::vector<std::wstring> texts;
            if (control && LookupControlTexts(path, texts, kind))
                SetControlItems(control, kind, texts);
        } else if (control && control->GetSafeHwnd()) {
            // An absolute path is used as it stands and supplies only a window title, whatever the
            // kind of control.
            std::wstring title;
            if (LookupTitle(row->languagePath, title))
                control->SetWindowText(title.c_str());
        }
    }
    // Called after the loop, so the handler can work with controls that already have their texts.
    m_handler->OnTextsApplied();
}

void Page::SetControlItems(CWnd* control, int kind, const std::vector<std::wstring>& texts)
{
    switch (kind) {
    case kCtrlCheck:
    case kCtrlRadio:
    case kCtrlButton:
    case kCtrlGroupBox:
    case kCtrlText:
    case kCtrlPage:
        // When the lookup gave no text, the control keeps its caption.
        if (!texts.empty())
            control->SetWindowText(texts.front().c_str());
        break;
    case kCtrlCombo:
        if (texts.empty())
            break;
        // Redrawing is off while the list is rebuilt, to avoid flicker. CB_RESETCONTENT also
        // clears the selection, so the values must be shown again afterwards, as ReloadOptionTree
        // does.
        control->SetRedraw(FALSE);
        control->SendMessage(CB_RESETCONTENT);
        for (const std::wstring& text : texts)
            control->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        control->SetRedraw(TRUE);
        break;
    default: break;
    }
}

// Overwrites the defaults in the value table with those of the language document. It must run
// before CreateValues, since existing values do not look at the rows again until they are reset.
void Page::LoadDefaults()
{
    CString pagePath;
    GetPath(pagePath);
    const CString base = L"//option/" + LanguageNodeOf(pagePath) + L"/";
    const IndexRange range = GetValueRange();
    for (int i = range.first; i < range.end; ++i) {
        ValueTableRow* row = MutableValueRow(i);
        const ControlTableRow* control = row->controlId ? GetControlRow(static_cast<int>(row->controlId)) : nullptr;
        // The kind in the filter always comes from the control row.
        if (!control)
            continue;
        // The row's own path wins over that of its control, so several values can share a control
        // and still have separate defaults.
        const wchar_t* own = row->languagePath;
        const wchar_t* relative = own ? own : control->languagePath;
        // An absolute control path appended to the page node names no element,
        // so such a control has no default; the malformed expression is not sent.
        if (!relative || IsAbsoluteLanguagePath(relative))
            continue;
        CString path = base + relative;
        CString filter = CString(L"[@type=\"") + ControlKindName(static_cast<int>(control->kind)) + L"\"]";
        // Both parts of the expression are lowered because XML names and attribute values are
        // compared with case.
        path.MakeLower();
        filter.MakeLower();
        std::wstring text;
        if (!LookupAttribute(text, path, filter, L"default"))
            continue;
        // String rows keep their table default: defaultValue holds a pointer there, and the local
        // text would be gone after this pass.
        if (row->type == kTypeString || text.empty())
            continue;
        // A text that neither starts with a digit nor is true or false, such as -5, leaves the
        // table default in place.
        if (std::iswdigit(text[0])) {
            row->defaultValue = LeadingInteger(text.c_str());
        } else if (text == L"true") {
            row->defaultValue = 1;
        } else if (text == L"false") {
            row->defaultValue = 0;
        }
    }
}

// False covers portable mode and an unchanged value as well as a key that did not open, so it does
// not by itself mean an error.
bool Page::SaveValue(Value* value)
{
    if (IsPortableMode())
        return false;
    if (!value->IsDirty())
        return false;
    CRegistry* registry = OpenRegistryKey(true);
    if (!registry)
        return false;
    value->SaveRegistry(registry);
    return true;
}

bool Page::SaveValueAt(int index)
{
    Value* value = GetValue(index);
    return value ? SaveValue(value) : false;
}

void Page::RefreshValue(Value* value)
{
    // The widget names are in the control row, so a value without a control is not shown in the
    // skin either.
    if (!m_handler || value->GetControlId() == 0)
        return;
    const ControlTableRow* row = GetControlRow(value->GetControlId());
    value->ToControl(m_handler->GetControl(value->GetControlId()), row);
    if (!row)
        return;
    if (row->skinWidget)
        value->ToSkinWidget(row);
    if (row->controlBoxWidget)
        value->ToControlBoxWidget(row);
}

void Page::RefreshControlAt(int index)
{
    if (Value* value = GetValue(index))
        RefreshValue(value);
}

void Page::RefreshControls()
{
    const IndexRange range = GetValueRange();
    for (int i = range.first; i < range.end; ++i)
        RefreshControlAt(i);
}

// The save result is ignored, so the controls are refreshed even when nothing was written, as in
// portable mode.
void Page::CommitValue(Value* value)
{
    SaveValue(value);
    RefreshValue(value);
}

void Page::Commit(int index)
{
    if (Value* value = GetValue(index))
        CommitValue(value);
}

// Gives -1 for a value that is not on this page, and 0 when there is no callback, no player
// handler or the value is disabled. Otherwise the result is that of the callback.
int Page::ApplyValue(Value* value)
{
    const int index = IndexOfValue(value);
    if (index < 0)
        return index;
    const ValueTableRow* row = GetValueRow(index);
    if (!row || !row->apply)
        return 0;
    PlayerHandler* handler = m_director ? m_director->GetPlayerHandler() : nullptr;
    if (!handler || !value->IsEnabled())
        return 0;
    // Calls through the member pointer in the row, which still reaches an override when the
    // callback is virtual.
    return (handler->*(row->apply))(value);
}

int Page::Apply(int index)
{
    Value* value = GetValue(index);
    return value ? ApplyValue(value) : -1;
}

bool Page::ResetValue(int index)
{
    Value* value = GetValue(index);
    const ValueTableRow* row = GetValueRow(index);
    return value && row ? value->SetDefault(row) : false;
}

void Page::ResetAll()
{
    const IndexRange range = GetValueRange();
    for (int i = range.first; i < range.end; ++i) {
        // A value whose SetDefault returns false is neither applied nor saved. For the others the
        // player gets the default before it is stored, and the callback's result does not stop the
        // save.
        if (ResetValue(i)) {
            Apply(i);
            Commit(i);
        }
    }
    // Recursion makes a reset of the root cover the whole tree.
    for (Page* child : m_children)
        child->ResetAll();
}

void Page::EnableControl(int controlId, bool enable)
{
    if (!m_handler)
        return;
    if (CWnd* control = m_handler->GetControl(controlId))
        control->EnableWindow(enable);
}

void Page::ShowCommandMessage(int commandId)
{
    if (CommandHandler* commands = m_director ? m_director->GetCommandHandler() : nullptr)
        commands->ShowCommandOSD(commandId);
}

void Page::ShowOsdMessage(const wchar_t* text)
{
    if (PlayerHandler* handler = m_director ? m_director->GetPlayerHandler() : nullptr)
        handler->ShowOSD(L"%s", text);
}

void Page::LoadRegistry()
{
    CRegistry* registry = OpenRegistryKey(true);
    if (!registry)
        return;
    for (Value* value : m_values)
        value->LoadRegistry(registry);
}

// Writes the values whether or not they are dirty, unlike SaveValue.
void Page::SaveRegistry()
{
    CRegistry* registry = OpenRegistryKey(true);
    if (!registry)
        return;
    for (Value* value : m_values)
        value->SaveRegistry(registry);
}

void Page::SaveStream(DataStream* stream)
{
    if (!stream)
        return;
    // Values and children are written inside this page's node, so the stream repeats the nesting
    // of the pages. LoadStream relies on that shape.
    if (DataStream* node = stream->AddPageNode(this)) {
        SaveValues(node);
        SaveChildren(node);
    }
}

void Page::LoadStream(DataStream* stream)
{
    if (!stream)
        return;
    // A page without a node is skipped together with its children, and their values stay as they
    // are.
    if (DataStream* node = stream->FindPageNode(this)) {
        LoadValues(node);
        LoadChildren(node);
    }
}

void Page::SaveValues(DataStream* stream)
{
    for (Value* value : m_values)
        if (DataStream* node = stream->AddValueNode(value))
            value->SaveStream(node);
}

void Page::SaveChildren(DataStream* stream)
{
    for (Page* child : m_children)
        child->SaveStream(stream);
}

void Page::LoadValues(DataStream* stream)
{
    for (Value* value : m_values)
        if (DataStream* node = stream->FindValueNode(value))
            value->LoadStream(node);
}

void Page::LoadChildren(DataStream* stream)
{
    for (Page* child : m_children)
        child->LoadStream(stream);
}

void Page::ExportToConfigFolder()
{
    if (m_director)
        ExportSettingsToConfigFolder(*m_director);
}

}  // namespace OvMMPlayer::Option
