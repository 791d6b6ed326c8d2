#pragma once
// Shared pieces of the option model tests: a page with tables given by the
// test, a recording player handler, an options window with handlers.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "player/settings/director.h"
#include "player/playback/player_handler.h"
#include "player/dialogs/settings/settings_frame.h"
#include "player/settings/page.h"
#include "player/settings/page_handler.h"
#include "player/settings/values.h"

namespace OptionTest {

using namespace OvMMPlayer::Option;

class TablePage : public Page {
public:
    TablePage(const wchar_t* name, Director* director, PageHandler* handler, std::vector<ValueTableRow> rows,
              int firstControl = 0, std::vector<ControlTableRow> controls = {})
        : Page(name, director, handler), m_rows(std::move(rows)), m_first(firstControl), m_controls(std::move(controls))
    {}

    IndexRange GetControlRange() const override { return {m_first, m_first + static_cast<int>(m_controls.size())}; }
    IndexRange GetValueRange() const override { return {0, static_cast<int>(m_rows.size())}; }
    const ControlTableRow* GetControlTable() const override { return m_controls.empty() ? nullptr : m_controls.data(); }
    const ValueTableRow* GetValueTable() const override { return m_rows.empty() ? nullptr : m_rows.data(); }

private:
    std::vector<ValueTableRow> m_rows;
    int m_first;
    std::vector<ControlTableRow> m_controls;
};

// Records every callback as "<page>/<key>" in call order.
class RecordingHandler : public OvMMPlayer::PlayerHandler {
public:
    using PlayerHandler::PlayerHandler;
    int Record(Value* value)
    {
        calls.push_back(std::wstring(value->GetOwner()->GetName()) + L"/" + value->GetKey().GetString());
        phases.push_back(GetNotification());
        return 7;
    }
    std::vector<std::wstring> calls;
    std::vector<unsigned> phases;
};

inline ApplyCallback Recorded()
{
    return static_cast<ApplyCallback>(&RecordingHandler::Record);
}

inline ValueTableRow Row(int type, const wchar_t* key, INT_PTR def = 0, int controlId = 0,
                         ApplyCallback apply = nullptr, unsigned mask = 0, int enabling = 0,
                         const wchar_t* languagePath = nullptr)
{
    ValueTableRow row = {};
    row.type = type;
    row.controlId = controlId;
    row.defaultValue = def;
    row.key = key;
    row.languagePath = languagePath;
    row.apply = apply;
    row.phaseMask = mask;
    row.enablingValue = enabling;
    return row;
}

// A handler that only hands out sub handlers (no controls).
class TreeHandler : public PageHandler {
public:
    PageHandler* GetSubHandler(int pageIndex) override;
    std::vector<int> refused;  // sub page indexes to refuse
    std::vector<std::unique_ptr<TreeHandler>> subs;
};

// An options window with a handler for each top-level page and, below them,
// one for every sub page.
class TestFrame : public CDlgSettingFrame {
public:
    TestFrame();
    PageHandler* GetPageHandler(int pageIndex) override;
    void SelectTreeItem(int item) { m_currentTreeItem = item; }
    TreeHandler* TopHandler(int pageIndex);
    std::vector<int> refusedSubPages;

private:
    std::vector<std::pair<int, std::unique_ptr<TreeHandler>>> m_tops;
};

// A hidden dialog (never shown) that test controls are created in.
class HiddenDialog {
public:
    HiddenDialog();
    ~HiddenDialog();
    HWND Add(const wchar_t* cls, DWORD style, int id, const wchar_t* text = L"");
    HWND Get() const { return m_dialog; }
    LRESULT Send(int id, UINT msg, WPARAM w = 0, LPARAM l = 0) const;
    std::wstring Text(int id) const;
    // The last up-down notification the dialog received, and how many came.
    static NMUPDOWN lastSpin;
    static int spinNotices;

private:
    HWND m_dialog = nullptr;
};

// The dialog side of a page over a HiddenDialog.
class DialogHandler : public PageHandler {
public:
    explicit DialogHandler(HWND dialog) : m_dialog(dialog) {}
    CWnd* GetControl(int id) override;

private:
    HWND m_dialog;
};

// Attaches a test page as a child of the root and appends it to the page list.
inline TablePage* AddTestPage(Director& director, std::unique_ptr<TablePage> page)
{
    TablePage* raw = page.release();
    director.GetRoot()->AddChild(raw);
    raw->Initialize();
    director.AddPage(raw);
    return raw;
}

// HKEY_CURRENT_USER of this process is redirected to a private key, so the
// fixed option key paths do not meet other test programs.
void UsePrivateCurrentUser();
// Ends the redirection and deletes the private key.
void ReleasePrivateCurrentUser();
// Removes Software\MORVA\VazPlayer under the (redirected) current user.
void ClearOptionKeys();
// All sub key paths below Software\MORVA\VazPlayer, depth first.
std::vector<std::wstring> ListOptionKeys();
// Raw registry value under Software\MORVA\VazPlayer\<path>.
bool ReadRawValue(const wchar_t* path, const wchar_t* name, DWORD& type, std::vector<BYTE>& bytes);

std::wstring TempFolder();                            // private folder of this test program, created on demand
std::wstring ReadFileText(const std::wstring& path);  // UTF-8 file as text
void WriteFileText(const std::wstring& path, const std::string& utf8);

// Element outline of an XML file: one line per element, indented by depth,
// "name attr=\"value\" ..." in document attribute order.
std::wstring XmlOutline(const std::wstring& path);

// The number a value holds: bool, integer, colour, percentage or the group's selection.
inline int NumberOf(Value* value)
{
    if (auto* v = dynamic_cast<ValueBool*>(value))
        return v->Get();
    if (auto* v = dynamic_cast<ValueInt*>(value))
        return v->Get();
    if (auto* v = dynamic_cast<ValueColor*>(value))
        return static_cast<int>(v->Get());
    if (auto* v = dynamic_cast<ValuePercent*>(value))
        return v->Get();
    if (auto* v = dynamic_cast<ValueGroupBase*>(value))
        return v->GetSelected();
    return -12345;
}

}  // namespace OptionTest
