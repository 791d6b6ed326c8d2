#include "player/app/result_messages.h"

#include <windows.h>

#include <map>
#include <string>

#include "framework/language/language_document.h"
#include "framework/system/current_objects.h"
#include "framework/threading/singleton.h"
#include "player/app/play_view.h"
#include "player/dialogs/settings/message_box.h"

namespace {

using CodeTable = std::map<int, std::wstring>;

struct TableRow {
    unsigned code;
    const wchar_t* key;
};

constexpr TableRow kErrorRows[] = {
    {0x80000001, L"error"},         {0x80000002, L"file_not_found"},      {0x80000003, L"can_not_open_file"},
    {0x80000004, L"not_exist_file"}, {0x80000005, L"can_not_load_skin"}, {0x80000006, L"can_not_load_def_skin"},
};
constexpr TableRow kFailRows[] = {
    {0x70000001, L"fail"},
    {0x70000002, L"not_select_action"},
    {0x70000003, L"not_select_keycode"},
    {0x70000004, L"can_not_open_file"},
    {0x70000005, L"must_use_transform"},
    {0x70000006, L"can_not_load_skin"},
    {0x70000007, L"can_not_search_codec"},
};
constexpr TableRow kNormalRows[] = {
    {0, L"success"},
    {1, L"alert_save_password"},
    {2, L"no_update_program"},
    {3, L"already_exist_subtitle"},
};
constexpr TableRow kConfirmRows[] = {
    {0x01000001, L"delete"},
    {0x01000002, L"rename"},
    {0x01000003, L"restore"},
    {0x01000004, L"exist"},
    {0x01000005, L"must_use_transform"},
    {0x01000006, L"can_not_load_skin"},
    {0x01000007, L"reload_subtitle"},
    {0x01000008, L"upload_subtitle"},
    {0x01000009, L"upload_subtitle_view"},
    {0x0100000A, L"can_not_load_filter_kelvo"},
    {0x0100000B, L"update_program"},
    {0x0100000C, L"remove_auth"},
    {0x0100000D, L"subfolder_load"},
    {0x0100000E, L"ext_associate_standalone"},
    {0x0100000F, L"already_exist_skinfile"},
    {0x01000010, L"doesnt_contain_appropriate_codec"},
};

// One table: its path prefix, its box kind and its rows, filled on first use.
struct ResultTable {
    const wchar_t* prefix;
    int kind;
    const TableRow* rows;
    size_t count;
    CodeTable paths;

    CodeTable& Paths()
    {
        if (paths.empty())
            for (size_t i = 0; i < count; ++i)
                paths[static_cast<int>(rows[i].code)] = std::wstring(prefix) + rows[i].key;
        return paths;
    }
    // The box title's path: the prefix without its trailing '/'.
    std::wstring TitlePath() const
    {
        std::wstring path = prefix;
        path.pop_back();
        return path;
    }
};

template <size_t N>
ResultTable MakeTable(const wchar_t* prefix, int kind, const TableRow (&rows)[N])
{
    return ResultTable{prefix, kind, rows, N, {}};
}

ResultTable& ErrorTable()
{
    static ResultTable table = MakeTable(L"//defcodes/error/", 0, kErrorRows);
    return table;
}
ResultTable& FailTable()
{
    static ResultTable table = MakeTable(L"//defcodes/fail/", 1, kFailRows);
    return table;
}
ResultTable& NormalTable()
{
    static ResultTable table = MakeTable(L"//defcodes/normal/", 0, kNormalRows);
    return table;
}
ResultTable& ConfirmTable()
{
    static ResultTable table = MakeTable(L"//defcodes/confirm/", 2, kConfirmRows);
    return table;
}

std::wstring Text(const std::wstring& path)
{
    if (path.empty())
        return {};
    return Singleton<LanguageText>::Instance()->GetText(path.c_str());
}

// The box of one row; its answer (IDOK or IDCANCEL).
int ShowRow(const ResultTable& table, const std::wstring& path, const wchar_t* text)
{
    const std::wstring caption = Text(table.TitlePath());
    const std::wstring message = text ? std::wstring(text) : Text(path);
    return ShowMessageBox(table.kind, caption.c_str(), message.c_str());
}

// The box of a code with a row; nothing for one without.
void ShowListedRow(ResultTable& table, int code, const wchar_t* text)
{
    const auto row = table.Paths().find(code);
    if (row != table.paths.end())
        ShowRow(table, row->second, text);
}

}  // namespace

int ShowErrorCodeMessage(int code, const wchar_t* text)
{
    ResultTable& table = ErrorTable();
    // A code without a row is shown all the same, its row left empty.
    const std::wstring path = table.Paths()[code];
    ShowRow(table, path, text);
    return 1;
}

int ShowFailCodeMessage(int code, const wchar_t* text)
{
    ShowListedRow(FailTable(), code, text);
    return 1;
}

int ShowNormalCodeMessage(int code, const wchar_t* text)
{
    ShowListedRow(NormalTable(), code, text);
    return 1;
}

int ShowConfirmCodeMessage(int code, const wchar_t* text)
{
    ResultTable& table = ConfirmTable();
    const auto row = table.Paths().find(code);
    if (row == table.paths.end())
        return kResultCancelled;
    return ShowRow(table, row->second, text) == IDOK ? kResultConfirmed : kResultCancelled;
}

int ShowResultMessage(int code, const wchar_t* text)
{
    // A full-screen player with a hidden cursor must still be answerable.
    if (CPlayView* view = GetPlayView())
        view->ShowMouseCursor(true);
    const auto bits = static_cast<unsigned>(code);
    if (bits & 0x80000000u)
        return ShowErrorCodeMessage(code, text);
    if (bits & 0x70000000u)
        return ShowFailCodeMessage(code, text);
    if (bits & 0x01000000u)
        return ShowConfirmCodeMessage(code, text);
    return ShowNormalCodeMessage(code, text);
}
