/*
 * Turns a result code into a message box and, for confirmations, into an answer. ShowResultBox
 * reads the high bits of the code to pick a table; the table's function looks up the code's
 * language path, and ShowRow fetches the title and message and opens the box. The tables are
 * function-local statics whose path maps are built from constant rows at the first lookup and kept
 * afterwards. Only the confirmation path looks at which button closed the box.
 */
#include "player/dialogs/settings/result_boxes.h"

#include <windows.h>

#include <map>
#include <string>

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "player/dialogs/settings/message_box.h"

namespace {

using CodeTable = std::map<int, std::wstring>;

// A code and the last part of its language path. Codes must be unique within one table, since a
// later row would overwrite an earlier one in the map.
struct TableRow {
    int code;
    const wchar_t* key;
};

constexpr TableRow kErrorRows[] = {
    {kErrorGeneric, L"error"},
    {kErrorFileNotFound, L"file_not_found"},
    {kErrorCannotOpenFile, L"can_not_open_file"},
    {kErrorNotExistFile, L"not_exist_file"},
    {kErrorCannotLoadSkin, L"can_not_load_skin"},
    {kErrorCannotLoadDefaultSkin, L"can_not_load_def_skin"},
};
constexpr TableRow kFailRows[] = {
    {kFailGeneric, L"fail"},
    {kFailNoActionChosen, L"not_select_action"},
    {kFailNoKeyChosen, L"not_select_keycode"},
    {kFailCannotOpenFile, L"can_not_open_file"},
    {kFailMustUseTransform, L"must_use_transform"},
    {kFailCannotLoadSkin, L"can_not_load_skin"},
    {kFailCannotSearchCodec, L"can_not_search_codec"},
};
constexpr TableRow kNormalRows[] = {
    {kNormalSuccess, L"success"},
    {kNormalAlertSavePassword, L"alert_save_password"},
    {kNormalNoUpdate, L"no_update_program"},
    {kNormalSubtitleExists, L"already_exist_subtitle"},
};
constexpr TableRow kConfirmRows[] = {
    {kConfirmDelete, L"delete"},
    {kConfirmRename, L"rename"},
    {kConfirmRestore, L"restore"},
    {kConfirmExist, L"exist"},
    {kConfirmMustUseTransform, L"must_use_transform"},
    {kConfirmCannotLoadSkin, L"can_not_load_skin"},
    {kConfirmReloadSubtitle, L"reload_subtitle"},
    {kConfirmUploadSubtitle, L"upload_subtitle"},
    {kConfirmUploadSubtitleView, L"upload_subtitle_view"},
    {kConfirmCannotLoadFilter, L"can_not_load_filter_kelvo"},
    {kConfirmUpdateProgram, L"update_program"},
    {kConfirmRemoveAuth, L"remove_auth"},
    {kConfirmSubfolderLoad, L"subfolder_load"},
    {kConfirmAssociateStandalone, L"ext_associate_standalone"},
    {kConfirmSkinFileExists, L"already_exist_skinfile"},
    {kConfirmNoCodec, L"doesnt_contain_appropriate_codec"},
};

// One table: its path prefix, its box kind and its rows, filled on first use.
struct ResultTable {
    const wchar_t* prefix;
    int kind;
    // Not owned: the rows are read at the first lookup, so the array has to outlive the table, as
    // the constant arrays above do.
    const TableRow* rows;
    size_t count;
    CodeTable paths;

    CodeTable& Paths()
    {
        // An empty map means not yet filled. The prefix //defcodes/error/ and the key
        // file_not_found give //defcodes/error/file_not_found.
        if (paths.empty())
            for (size_t i = 0; i < count; ++i)
                paths[rows[i].code] = std::wstring(prefix) + rows[i].key;
        return paths;
    }
    // The box title's path: the prefix without its trailing '/'.
    std::wstring TitlePath() const
    {
        // For the error table this gives //defcodes/error. The prefix must not be empty, because
        // pop_back needs a character to remove.
        std::wstring path = prefix;
        path.pop_back();
        return path;
    }
};

template <size_t N>
ResultTable MakeTable(const wchar_t* prefix, int kind, const TableRow (&rows)[N])
{
    // N is deduced from the array, so a row added to a table is counted without further changes.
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
    // Only a null text falls back to the row's message; an empty string counts as the caller's own
    // text. Both strings are held in locals so that their pointers stay valid while the box is
    // open.
    const std::wstring message = text ? std::wstring(text) : Text(path);
    return ShowMessageBox(table.kind, caption.c_str(), message.c_str());
}

// The box of a code with a row; nothing for one without.
void ShowListedRow(ResultTable& table, int code, const wchar_t* text)
{
    // Paths() has to run before the comparison with paths.end(), since it may still fill the map.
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
    // Every answer other than IDOK counts as cancelled.
    return ShowRow(table, row->second, text) == IDOK ? kResultConfirmed : kResultCancelled;
}

int ShowResultBox(int code, const wchar_t* text)
{
    // Compared as unsigned bits, because error codes have the sign bit set. The order decides when
    // several bits are set: 0x81000000 is an error although it also carries the confirmation bit,
    // and 0 falls through to the normal table.
    const auto bits = static_cast<unsigned>(code);
    if (bits & 0x80000000u)
        return ShowErrorCodeMessage(code, text);
    if (bits & 0x70000000u)
        return ShowFailCodeMessage(code, text);
    if (bits & 0x01000000u)
        return ShowConfirmCodeMessage(code, text);
    return ShowNormalCodeMessage(code, text);
}
