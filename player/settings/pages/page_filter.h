#pragma once
// Base of the filter-list pages (source/splitter, video and audio codecs): one
// choice list per format, the built-in filter, the system's choice or one of
// the filters the user added, each list in a registry sub-key of its own.
#include "player/settings/page.h"
#include "player/settings/pages/codec_format.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

using FilterList = ValueGroup<ValueString>;

class PageFilter : public Page {
public:
    using Page::Page;

    bool CreateValues() override;
    bool ResetValue(int index) override;
    bool SaveValue(Value* value) override;
    void RefreshValue(Value* value) override;
    void LoadRegistry() override;
    void SaveRegistry() override;
    void LoadStream(DataStream* stream) override;
    void SaveStream(DataStream* stream) override;
    virtual CString GetEntryName(int index) const = 0;

    FilterList* GetList(int index) const;
    static bool HasEntry(const FilterList* list, const wchar_t* text);
    bool AddEntry(int index, const wchar_t* text);
    void RemoveEntry(int index, const wchar_t* text);
    void RemoveMissingEntries();
    static bool IsEntryAvailable(const wchar_t* text);
    void SortEntries(int index);
    CString GetEntryDisplayName(int index, int n) const;
    CString GetEntryText(int index, int n) const;
    int GetEntryCount(int index) const;
    int GetSelectedEntry(int index) const;
    bool SelectEntry(int index, int n);
    bool SelectEntryByName(int index, const wchar_t* text);
    bool SetPrivate(int index, bool flag);
    bool GetPrivate(int index) const;

    static constexpr int kFixedEntries = 2;  // "Inter" and "System"

protected:
    // Rows of type 6, default 0, one control for all; labels are the keys
    // unless the page says otherwise.
    static void FillListRows(ValueTableRow* rows, const wchar_t* const* keys, int count, int controlId);
    static void FillListControls(ControlTableRow* controls);

private:
    void LoadEntries(FilterList* list, CRegistry* registry, int selected);
    // After loading: sorted, the stored choice selected by its text, else a
    // fixed entry, else the built-in one.
    void SettleSelection(FilterList* list, int selected, const CString& selectedText);
    int IndexOfList(const FilterList* list) const;
    static void DropEntries(FilterList* list);
    static void WriteEntries(const FilterList* list, CRegistry* registry);
    static void SelectText(FilterList* list, const CString& text);
    bool OpenListKey(const Value* list, bool create, CString* path = nullptr);
};

// Row of a format in its filter-list page (6, 7 or 8); -1 for formats without one.
int GetCodecFormatValueIndex(CodecFormatId id);

}  // namespace OvMMPlayer::Option
