/*
 * Keeps, for each media format on a page, a list of the filters that may handle it and the one
 * selected. A list starts with two fixed entries, internal and system, and the user's own entries
 * follow from position kFixedEntries on. Own entries are stored by display name under LIST0, LIST1
 * and so on, in a registry key per list, or in the settings file in portable mode. Both loading
 * paths end in SettleSelection, which sorts the entries and finds the selected one again by its
 * text, since sorting changes positions.
 */
#include "player/settings/pages/page_filter.h"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>
#include <utility>
#include <vector>

#include "framework/dshow/filter_identity.h"
#include "framework/system/folders.h"
#include "framework/system/registry.h"
#include "platform/mfcwin/wnd.h"
#include "framework/dshow/moniker_helpers.h"
#include "player/settings/data_stream.h"
#include "player/settings/director.h"
#include "player/settings/language_lookup.h"
#include "player/settings/page_handler.h"

namespace OvMMPlayer::Option {

namespace {

constexpr wchar_t kPrivate[] = L"Private";

// A selection restored from storage can lie past the end when its entry is gone, so it is checked
// before it is used as a position.
bool HasValidSelection(const FilterList* list)
{
    return list->GetSelected() >= 0 && list->GetSelected() < list->GetCount();
}

CString FixedEntryText(const wchar_t* path)
{
    return CString(LookupText(path).c_str()) + L" " + LookupText(L"//common/codec/use").c_str();
}

CString ListKeyName(int k)
{
    CString name;
    name.Format(L"LIST%d", k);
    return name;
}

// The number after the leading run of the letters L, I, S and T.
int EntryNumber(const std::wstring& name)
{
    // Skips the letters and reads what follows: "LIST12" gives 12.
    size_t i = 0;
    while (i < name.size() && std::wcschr(L"LIST", name[i]))
        ++i;
    return LeadingInteger(name.c_str() + i);
}

}  // namespace

void PageFilter::FillListRows(ValueTableRow* rows, const wchar_t* const* keys, int count, int controlId)
{
    for (int i = 0; i < count; ++i) {
        rows[i] = {};
        rows[i].type = kTypeGroup;
        // The rows share one control id because the lists appear as lines of a single check list.
        rows[i].controlId = controlId;
        rows[i].key = keys[i];
    }
}

void PageFilter::FillListControls(ControlTableRow* controls)
{
    controls[0] = {kCtrlCheckList, nullptr, nullptr, nullptr};
    controls[1] = {kCtrlCombo, nullptr, nullptr, nullptr};
}

// Builds the lists itself instead of calling the base version, and passes over rows that are not
// groups.
bool PageFilter::CreateValues()
{
    const IndexRange range = GetValueRange();
    for (int i = range.first; i < range.end; ++i) {
        const ValueTableRow* row = GetValueRow(i);
        if (!row || row->type != kTypeGroup)
            continue;
        auto* list = new FilterList(static_cast<int>(row->controlId), row->key, static_cast<int>(row->defaultValue));
        AddValue(list);
        // These two must be added first and in this order: a stored selection of 0 means internal
        // and 1 means system, and other methods treat positions below kFixedEntries as not
        // removable.
        list->AddItem(new ValueString(0, L"Inter", FixedEntryText(L"//common/codec/internal")));
        list->AddItem(new ValueString(0, L"System", FixedEntryText(L"//common/codec/system")));
    }
    return true;
}

FilterList* PageFilter::GetList(int index) const
{
    if (!IsValueIndex(index))
        return nullptr;
    // The index passed in includes the start of the value range, while GetValue counts from 0.
    // Callers depend on the null result for an index out of range or a value that is no list.
    Value* value = GetValue(index - GetValueRange().first);
    return value && value->GetType() == kTypeGroup ? static_cast<FilterList*>(value) : nullptr;
}

bool PageFilter::HasEntry(const FilterList* list, const wchar_t* text)
{
    if (!list || !text)
        return false;
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetItem(i)->Get() == text)
            return true;
    return false;
}

bool PageFilter::AddEntry(int index, const wchar_t* text)
{
    FilterList* list = GetList(index);
    if (!list || !text || HasEntry(list, text))
        return false;
    // The key given here does not last, as WriteEntries numbers the entries afresh from LIST0. The
    // list is marked dirty but not committed, unlike in RemoveEntry.
    list->AddItem(new ValueString(0, ListKeyName(list->GetCount()), text));
    list->SetDirty(true);
    return true;
}

void PageFilter::SelectText(FilterList* list, const CString& text)
{
    // Without a match the selection stays as it was, so callers set a fallback beforehand where
    // they need one.
    for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetItem(i)->Get() == text) {
            list->Select(i);
            return;
        }
    }
}

void PageFilter::RemoveEntry(int index, const wchar_t* text)
{
    FilterList* list = GetList(index);
    if (!list || !text)
        return;
    int position = -1;
    // The search starts after the fixed entries, so those cannot be removed even if the text
    // matches one.
    for (int i = kFixedEntries; i < list->GetCount() && position < 0; ++i)
        if (list->GetItem(i)->Get() == text)
            position = i;
    if (position < 0)
        return;
    const int selected = list->GetSelected();
    // Saved before the entry is taken out, because later entries then move up. With the selection
    // at 4 and the entry at 2 removed, the selected one is now at 3 and is found by its text.
    const CString selectedText =
        selected >= kFixedEntries && selected < list->GetCount() ? list->GetItem(selected)->Get() : CString();
    Value* removed = list->TakeMember(position);
    if (position == selected)
        list->Select(0);
    else if (selected >= kFixedEntries)
        SelectText(list, selectedText);
    // Must come before the commit, since SaveValue passes over a list that is not dirty.
    list->SetDirty(true);
    CommitValue(list);
    // TakeMember hands the entry over without destroying it, so it is deleted here.
    delete removed;
}

bool PageFilter::IsEntryAvailable(const wchar_t* text)
{
    CString name;
    return GetFilterNameFromName(text, name);
}

void PageFilter::RemoveMissingEntries()
{
    // Collected first and removed afterwards: removing during the scan would shift the positions
    // being walked and skip entries.
    std::vector<std::pair<int, CString>> missing;
    const IndexRange range = GetValueRange();
    for (int i = range.first; i < range.end; ++i)
        if (FilterList* list = GetList(i))
            for (int n = kFixedEntries; n < list->GetCount(); ++n)
                if (!IsEntryAvailable(list->GetItem(n)->Get()))
                    missing.emplace_back(i, list->GetItem(n)->Get());
    for (const auto& [index, text] : missing)
        RemoveEntry(index, text);
}

void PageFilter::SortEntries(int index)
{
    FilterList* list = GetList(index);
    if (!list)
        return;
    if (!HasValidSelection(list))
        list->Select(0);
    const ValueString* selected = list->GetItem(list->GetSelected());
    const CString selectedText = selected ? selected->Get() : CString();
    std::vector<std::pair<std::wstring, ValueString*>> entries;
    // Takes from the same position each time, as the next entry moves into it. The friendly name
    // is looked up once per entry here instead of in each comparison of the sort.
    while (list->GetCount() > kFixedEntries) {
        auto* entry = static_cast<ValueString*>(list->TakeMember(kFixedEntries));
        entries.emplace_back(GetFriendlyNameFromDisplayName(entry->Get()), entry);
    }
    // Ordinal UTF-16 comparison; names that resolve to nothing are empty and come first.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : entries)
        list->AddItem(entry.second);
    SelectText(list, selectedText);
}

CString PageFilter::GetEntryText(int index, int n) const
{
    const FilterList* list = GetList(index);
    // Fixed entries give an empty string here, because their text is a label and not the name of a
    // filter.
    return list && n >= kFixedEntries && n < list->GetCount() ? list->GetItem(n)->Get() : CString();
}

CString PageFilter::GetEntryDisplayName(int index, int n) const
{
    const FilterList* list = GetList(index);
    if (!list || n < 0 || n >= list->GetCount())
        return CString();
    // The text of a fixed entry is already its label. Own entries are resolved to a filter name,
    // which is empty when that fails.
    if (n < kFixedEntries)
        return list->GetItem(n)->Get();
    CString name;
    return GetFilterNameFromName(list->GetItem(n)->Get(), name) ? name : CString();
}

int PageFilter::GetEntryCount(int index) const
{
    const FilterList* list = GetList(index);
    return list ? list->GetCount() : 0;
}

int PageFilter::GetSelectedEntry(int index) const
{
    const FilterList* list = GetList(index);
    return list ? list->GetSelected() : -1;
}

bool PageFilter::SelectEntry(int index, int n)
{
    FilterList* list = GetList(index);
    return list ? list->Select(n) : false;
}

bool PageFilter::SelectEntryByName(int index, const wchar_t* text)
{
    FilterList* list = GetList(index);
    if (!list || !text)
        return false;
    for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetItem(i)->Get() == text) {
            list->Select(i);
            return true;
        }
    }
    return false;
}

bool PageFilter::SetPrivate(int index, bool flag)
{
    // Here and in GetPrivate the index counts from 0 within the page, with no range start added.
    if (index < 0 || index >= GetValueCount())
        return false;
    Value* list = GetValue(index);
    if (auto* current = static_cast<ValueBool*>(list->GetAttachment()))
        return current->Set(flag);
    // The flag hangs on the list as an attachment and is created when first set. Creating it
    // counts as a change even when the flag is false.
    auto* created = new ValueBool(0, kPrivate, flag);
    created->SetDirty(true);
    delete list->SetAttachment(created);
    return true;
}

bool PageFilter::GetPrivate(int index) const
{
    const Value* list = GetValue(index);
    const auto* flag = list ? static_cast<const ValueBool*>(list->GetAttachment()) : nullptr;
    return flag && flag->Get();
}

bool PageFilter::ResetValue(int index)
{
    bool changed = Page::ResetValue(index);
    FilterList* list = GetList(index);
    if (!list)
        return changed;
    while (list->GetCount() > kFixedEntries) {
        delete list->TakeMember(kFixedEntries);
        changed = true;
    }
    // Set stands to the left of the || so that it runs even when changed is already true.
    if (auto* flag = static_cast<ValueBool*>(list->GetAttachment()))
        changed = flag->Set(false) || changed;
    return changed;
}

bool PageFilter::OpenListKey(const Value* list, bool create, CString* path)
{
    // Goes back to the page's own key each time, because SetKey below moves the same registry
    // object into the list's subkey. Callers then read and write through that object.
    CRegistry* registry = OpenRegistryKey(true);
    if (!registry)
        return false;
    const CString key = CString(registry->GetKeyPath().c_str()) + L"\\" + list->GetKey();
    // Filled in before the key is opened, so SaveRegistry gets the path even when the key does not
    // exist yet.
    if (path)
        *path = key;
    return registry->SetKey(key, create);
}

void PageFilter::WriteEntries(const FilterList* list, CRegistry* registry)
{
    for (int n = kFixedEntries; n < list->GetCount(); ++n)
        registry->WriteString(ListKeyName(n - kFixedEntries), list->GetItem(n)->Get());
}

void PageFilter::LoadEntries(FilterList* list, CRegistry* registry, int selected)
{
    const int count = registry->GetValueCount();
    CString selectedText;
    for (int i = 0; i < count; ++i) {
        std::wstring name;
        if (!registry->EnumValueName(i, name) || name.empty())
            continue;
        // Non-string values such as "Private" read as empty and are skipped.
        const std::wstring text = registry->ReadString(name.c_str(), L"");
        if (text.empty())
            continue;
        list->AddItem(new ValueString(0, name.c_str(), text.c_str()));
        // Registry values need not be enumerated in numeric order, so the selected entry is known
        // by the number in its name: a stored selection of 4 means LIST2, two places after the
        // fixed entries.
        if (selectedText.IsEmpty() && selected == EntryNumber(name) + kFixedEntries)
            selectedText = text.c_str();
    }
    SettleSelection(list, selected, selectedText);
}

void PageFilter::SettleSelection(FilterList* list, int selected, const CString& selectedText)
{
    const int index = IndexOfList(list);
    // A fixed selection is final, and anything else starts at 0 until its text is found after
    // sorting. If the stored selection was 5 but that entry is gone, the list ends on entry 0.
    list->Select(selected >= 0 && selected < kFixedEntries ? selected : 0);
    SortEntries(index);
    if (!selectedText.IsEmpty())
        SelectText(list, selectedText);
    if (!HasValidSelection(list))
        list->Select(0);
    // The list now matches what was stored, so a load by itself causes no save.
    list->SetDirty(false);
}

int PageFilter::IndexOfList(const FilterList* list) const
{
    // Adds the range start that GetList takes off again.
    return IndexOfValue(list) + GetValueRange().first;
}

void PageFilter::DropEntries(FilterList* list)
{
    while (list->GetCount() > kFixedEntries)
        delete list->TakeMember(kFixedEntries);
}

bool PageFilter::SaveValue(Value* value)
{
    // In portable mode the lists live in the settings file, written with it.
    if (IsPortableMode() || !value->IsDirty() || value->GetType() != kTypeGroup)
        return false;
    CRegistry* registry = GetDirector() ? GetDirector()->GetRegistry() : nullptr;
    CString path;
    if (!registry || !OpenListKey(value, true, &path))
        return false;
    // Values of entries removed since the last save must not come back: the
    // old LIST values go before the list is written again.
    for (int i = registry->GetValueCount() - 1; i >= 0; --i) {
        std::wstring name;
        if (registry->EnumValueName(i, name) && name.rfind(L"LIST", 0) == 0)
            registry->DeleteValue(name.c_str());
    }
    WriteEntries(static_cast<FilterList*>(value), registry);
    value->SetDirty(false);
    return true;
}

void PageFilter::RefreshValue(Value* value)
{
    PageHandler* handler = GetHandler();
    const ControlTableRow* row = GetControlRow(value->GetControlId());
    // The check on the control kind also protects the cast to FilterList below.
    if (!handler || !row || row->kind != kCtrlCheckList)
        return;
    CWnd* control = handler->GetControl(value->GetControlId());
    if (!control || !control->GetSafeHwnd())
        return;
    const int index = IndexOfValue(value);
    const CString text = GetEntryDisplayName(index, static_cast<FilterList*>(value)->GetSelected());
    LVITEMW item = {};
    item.iSubItem = 1;
    // The structure wants a writable pointer, but this message just reads the text. The list view
    // takes its copy before SendMessage returns, so a local string is enough.
    item.pszText = const_cast<wchar_t*>(text.GetString());
    control->SendMessage(LVM_SETITEMTEXTW, index - GetValueRange().first, reinterpret_cast<LPARAM>(&item));
}

void PageFilter::LoadRegistry()
{
    CRegistry* registry = GetDirector() ? GetDirector()->GetRegistry() : nullptr;
    for (int i = 0; i < GetValueCount(); ++i) {
        auto* list = static_cast<FilterList*>(GetValue(i));
        if (list->GetType() != kTypeGroup || !OpenListKey(list, true))
            continue;
        // A second load replaces the entries instead of doubling them.
        DropEntries(list);
        // The key's unnamed value holds the selected position.
        const int selected = registry->ReadInt(L"", 0);
        if (registry->ValueExists(kPrivate)) {
            auto* flag = new ValueBool(0, kPrivate, false);
            // SetAttachment returns the attachment it replaces, so a flag from an earlier load is
            // freed here.
            delete list->SetAttachment(flag);
            flag->LoadRegistry(registry);
        }
        LoadEntries(list, registry, selected);
    }
}

void PageFilter::SaveRegistry()
{
    CRegistry* registry = GetDirector() ? GetDirector()->GetRegistry() : nullptr;
    for (int i = 0; i < GetValueCount(); ++i) {
        auto* list = static_cast<FilterList*>(GetValue(i));
        CString path;
        if (list->GetType() != kTypeGroup)
            continue;
        // Called for the path alone. The result is ignored because the key may not exist yet; an
        // empty path means that no registry could be opened.
        OpenListKey(list, false, &path);
        if (path.IsEmpty())
            continue;
        // Deleting the whole key gets rid of entries that have since been removed. What must
        // survive is written again below: the selection, the flag and the entries.
        registry->DeleteKey(path, true);
        if (!registry->SetKey(path, true))
            continue;
        registry->WriteInt(L"", list->GetSelected());
        if (auto* flag = static_cast<ValueBool*>(list->GetAttachment())) {
            if (flag->Get()) {
                // The stored flag went with the key, so it is marked as unsaved even if its value
                // has not changed.
                flag->SetDirty(true);
                flag->SaveRegistry(registry);
            } else {
                registry->DeleteValue(kPrivate);
            }
        }
        WriteEntries(list, registry);
        list->SetDirty(false);
    }
}

void PageFilter::SaveStream(DataStream* stream)
{
    // Outside portable mode the entries stay in the registry and the file
    // holds the selections only; a portable copy carries its lists whole.
    Page::SaveStream(stream);
    if (!IsPortableMode() || !stream)
        return;
    // The page's node is looked up after the base save, which writes the page into the stream. The
    // entries then go below the node of their list, numbered from LIST0 as in the registry.
    DataStream* page = stream->FindPageNode(this);
    for (int i = 0; page && i < GetValueCount(); ++i) {
        auto* list = static_cast<FilterList*>(GetValue(i));
        DataStream* node = page->FindValueNode(list);
        if (!node)
            continue;
        for (int n = kFixedEntries; n < list->GetCount(); ++n)
            if (DataStream* entry = node->AddNode(L"value"))
                entry->WriteString(ListKeyName(n - kFixedEntries), list->GetItem(n)->Get());
        if (GetPrivate(i))
            if (DataStream* entry = node->AddNode(L"value"))
                entry->WriteBool(kPrivate, true);
    }
}

void PageFilter::LoadStream(DataStream* stream)
{
    Page::LoadStream(stream);
    DataStream* page = IsPortableMode() && stream ? stream->FindPageNode(this) : nullptr;
    for (int i = 0; i < GetValueCount(); ++i) {
        auto* list = static_cast<FilterList*>(GetValue(i));
        DataStream* node = page ? page->FindValueNode(list) : nullptr;
        if (!node) {
            // Without entries in the file the list keeps those it has, and the selection just
            // loaded may point past them; it then falls back to 0.
            if (!HasValidSelection(list))
                list->Select(0);
            continue;
        }
        DropEntries(list);
        const int selected = list->GetSelected();
        CString selectedText;
        // Reads LIST0, LIST1 and so on up to the first missing number. Empty and repeated texts
        // are skipped while k still advances, so the selection is matched by stored number and not
        // by position: 4 means LIST2 even when LIST1 was skipped.
        for (int k = 0;; ++k) {
            const CString key = ListKeyName(k);
            DataStream* entry = node->FindNode(L"./value[@name=\"" + key + L"\"]");
            if (!entry)
                break;
            const CString text = entry->ReadString(key, L"");
            if (text.IsEmpty() || HasEntry(list, text))
                continue;
            list->AddItem(new ValueString(0, key, text));
            if (selected == k + kFixedEntries)
                selectedText = text;
        }
        if (DataStream* flag = node->FindNode(L"./value[@name=\"Private\"]"))
            SetPrivate(i, flag->ReadBool(kPrivate, false));
        SettleSelection(list, selected, selectedText);
    }
}

int GetCodecFormatValueIndex(CodecFormatId id)
{
    // Turns a format id into its row on the page of its kind, counted from that kind's base.
    // Splitters have rows 0 to 9, audio and video codecs 0 to 6; the audio base plus 3 gives 3,
    // and plus 7 gives -1.
    switch (CodecFormatKind(id)) {
    case kKindSplitter: return id - kSplitterFormatBase <= 9 ? id - kSplitterFormatBase : -1;
    case kKindAudio: return id - kAudioCodecBase <= 6 ? id - kAudioCodecBase : -1;
    case kKindVideo: return id - kVideoCodecBase <= 6 ? id - kVideoCodecBase : -1;
    default: return -1;
    }
}

}  // namespace OvMMPlayer::Option
