/*
 * Separates the behaviour of a page from its data. Page works through four getters for ranges and
 * tables, and PageTables answers them from arrays sized by its template arguments. A concrete page
 * fills those arrays in FillControlTable and FillValueTable, which Initialize calls before it
 * creates the values. Parent, handler and Director are plain pointers that the page does not
 * delete.
 */
#pragma once
// One node of the option tree: a named page that owns typed values described
// by a value table and a control table, bound to one dialog through a
// PageHandler.
#include <string>
#include <vector>

#include "platform/mfc/afxstr.h"
#include "player/settings/component.h"
#include "player/settings/option_types.h"

class CRegistry;
class CWnd;

namespace OvMMPlayer::Option {

class DataStream;
class Director;
class PageHandler;
class Value;

// Half-open range: {0, 3} covers 0, 1 and 2, and equal ends mean an empty range.
struct IndexRange {
    int first;
    int end;  // exclusive
};

// Methods taking an index check it and do nothing for an unknown one. SaveValue, RefreshValue and
// CommitValue take a pointer and need it to be non-null.
class Page : public Component {
public:
    Page(const wchar_t* name, Director* director, PageHandler* handler);
    ~Page() override;

    virtual bool SaveValueAt(int index);
    virtual void RefreshControlAt(int index);
    virtual bool Initialize();
    virtual void ApplyTexts();
    virtual void RefreshControls();
    virtual IndexRange GetControlRange() const = 0;
    virtual IndexRange GetValueRange() const = 0;
    // May be null only when the matching range is empty, because CreateValues and LoadDefaults use
    // the value rows without a check.
    virtual const ControlTableRow* GetControlTable() const = 0;
    virtual const ValueTableRow* GetValueTable() const = 0;
    virtual void LoadDefaults();
    virtual bool CreateValues();
    virtual void ResetAll();
    virtual bool ResetValue(int index);
    virtual bool SaveValue(Value* value);
    virtual void RefreshValue(Value* value);
    virtual void LoadRegistry();
    virtual void SaveRegistry();
    virtual void LoadStream(DataStream* stream);
    virtual void SaveStream(DataStream* stream);
    virtual void FillValueTable();
    virtual void FillControlTable();
    virtual void LoadValues(DataStream* stream);
    virtual void LoadChildren(DataStream* stream);
    virtual void SaveValues(DataStream* stream);
    virtual void SaveChildren(DataStream* stream);
    virtual void DeleteValues();

    void PrepareTables();
    const ControlTableRow* GetControlRow(int controlId) const;
    const ValueTableRow* GetValueRow(int index) const;

    void AddValue(Value* value);
    Value* GetValue(int index) const;
    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    int IndexOfValue(const Value* value) const;
    bool IsValueIndex(int index) const;

    void AddChild(Page* page);
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    Page* GetChild(int index) const;
    Page* GetParent() const { return m_parent; }

    const CString& GetName() const { return m_name; }
    Director* GetDirector() const { return m_director; }
    PageHandler* GetHandler() const { return m_handler; }
    // Swaps the pointer only. SetPage and DetachPage are not called here, unlike in the
    // constructor and destructor.
    void SetHandler(PageHandler* handler) { m_handler = handler; }
    void GetPath(CString& path) const;
    CRegistry* OpenRegistryKey(bool create);

    void SetControlItems(CWnd* control, int kind, const std::vector<std::wstring>& texts);
    void CommitValue(Value* value);
    void Commit(int index);
    int ApplyValue(Value* value);
    int Apply(int index);
    void EnableControl(int controlId, bool enable);
    void ShowCommandMessage(int commandId);
    void ShowOsdMessage(const wchar_t* text);
    void ExportToConfigFolder();

protected:
    // Writable rows of the concrete page's tables, for FillValueTable and
    // LoadDefaults.
    ValueTableRow* MutableValueRow(int index) { return const_cast<ValueTableRow*>(GetValueRow(index)); }

    // Drops the pointers without deleting the pages, which leaves their lifetime to the Director.
    void ForgetChildren() { m_children.clear(); }

private:
    CString m_name;
    // Set by AddChild; null for a page that was not attached to another.
    Page* m_parent = nullptr;
    // Null for a page without a dialog; texts and controls are then skipped.
    PageHandler* m_handler;
    Director* m_director;
    // The order must match the value table, since one index serves both.
    std::vector<Value*> m_values;   // owned
    std::vector<Page*> m_children;  // owned by the Director
};

// A page whose tables are arrays of fixed size inside the page; concrete pages
// fill them in FillValueTable and FillControlTable.
template <class Base, int ValueCount, int FirstControl, int EndControl>
class PageTables : public Base {
public:
    using Base::Base;
    // Control IDs keep their own numbering: with FirstControl 10 and EndControl 14 the IDs are 10
    // to 13, stored in rows 0 to 3.
    IndexRange GetControlRange() const override { return {FirstControl, EndControl}; }
    IndexRange GetValueRange() const override { return {0, ValueCount}; }
    const ControlTableRow* GetControlTable() const override { return EndControl > FirstControl ? m_controls : nullptr; }
    // Null for a page without values, so the placeholder row below is never handed out.
    const ValueTableRow* GetValueTable() const override { return ValueCount > 0 ? m_rows : nullptr; }

protected:
    // C++ allows no array of length zero, so an empty table still gets one element. The rows start
    // zeroed, which makes their type kTypeNone until they are filled.
    ValueTableRow m_rows[ValueCount > 0 ? ValueCount : 1] = {};
    ControlTableRow m_controls[EndControl > FirstControl ? EndControl - FirstControl : 1] = {};
};

}  // namespace OvMMPlayer::Option
