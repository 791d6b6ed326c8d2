/*
 * Takes an address typed by the user or picked from category files, and remembers the last one
 * confirmed. The constructor reads the remembered address, and OnInitDialog sets the texts, lists
 * the files of the "url" folder and loads the first. SelectCategory turns one file into list rows,
 * both at the start and after a choice or refresh. A selected row is copied into the edit box, and
 * OnOK reads that box back, so the text on screen is what gets confirmed.
 */
#include "player/app/open_dialogs/url_dialog.h"

#include <shellapi.h>

#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "framework/text/ui_text.h"
#include "platform/mfcwin/ddx.h"
#include "platform/msxml/broken_comments.h"
#include "platform/msxml/document_type.h"
#include "platform/msxml/msxml2ptr.h"
#include "player/app/open_dialogs/open_dialogs_res.h"

namespace {

// The size given when reading counts the ending zero, so a remembered address comes back with at
// most 1023 characters.
constexpr int kAddressLimit = 1024;

std::wstring LastUrlFile()
{
    return GetDataFilePath(L"config\\last_url.ini");
}

std::wstring UrlFolder()
{
    return GetProgramFilePath(L"url");
}

}  // namespace

// The list's notifications are not mapped here; OnNotify picks them out itself.
BEGIN_MESSAGE_MAP(CURLDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_URL_CATEGORY, OnCategoryChanged)
    ON_BN_CLICKED(IDC_URL_REFRESH, OnRefresh)
    ON_BN_CLICKED(IDC_URL_OPEN_FOLDER, OnOpenFolder)
END_MESSAGE_MAP()

CURLDialog::CURLDialog(CWnd* parent) : CDialog(IDD_URL_DIALOG, parent)
{
    wchar_t last[kAddressLimit + 1] = {};
    ::GetPrivateProfileStringW(L"URL", L"last_url", L"", last, kAddressLimit, LastUrlFile().c_str());
    // No window exists yet; the first data exchange carries this into the edit box.
    m_address = last;
}

void CURLDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Runs both ways: it fills the box at the start and reads it back in OnOK. The first pass also
    // ties m_list to its control, so the list is usable only after the base OnInitDialog.
    DDX_Text(pDX, IDC_URL_EDIT, m_address);
    DDX_Control(pDX, IDC_URL_LIST, m_list);
}

BOOL CURLDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    struct Text {
        int id;
        const wchar_t* path;
    };
    // Id 0 stands for the dialog's own caption. A text missing from the language document leaves
    // the template's wording in place.
    const Text texts[] = {{0, L"//url_edit/caption"},
                          {IDC_URL_LABEL, L"//url_edit/url"},
                          {IDC_URL_CATEGORY_LABEL, L"//url_edit/category"},
                          {IDC_URL_REFRESH, L"//url_edit/refresh"},
                          {IDC_URL_OPEN_FOLDER, L"//url_edit/open_save_folder"},
                          {IDOK, L"//common/ok"},
                          {IDCANCEL, L"//common/cancel"}};
    for (const Text& text : texts) {
        const CString value = GetUiText(text.path);
        if (value.IsEmpty())
            continue;
        if (text.id)
            SetDlgItemText(text.id, value);
        else
            SetWindowText(value);
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const CString name = GetUiText(L"//url_edit/list_col_desc");
    const CString url = GetUiText(L"//url_edit/list_col_url");
    m_list.InsertColumn(0, name.IsEmpty() ? L"Name" : name.GetString(), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, url.IsEmpty() ? L"URL" : url.GetString(), LVCFMT_LEFT, 290);
    // The categories come first, because SelectCategory checks its index against their count; with
    // no files it does nothing.
    FillCategories();
    SelectCategory(0);
    return TRUE;
}

void CURLDialog::FillCategories()
{
    // Emptied first, so that a refresh does not add the same names twice.
    SendDlgItemMessage(IDC_URL_CATEGORY, CB_RESETCONTENT);
    WIN32_FIND_DATAW found;
    HANDLE scan = ::FindFirstFileW((UrlFolder() + L"\\*.*").c_str(), &found);
    if (scan == INVALID_HANDLE_VALUE)
        return;
    do {
        // Also drops "." and "..", which the pattern matches.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        SendDlgItemMessage(IDC_URL_CATEGORY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(found.cFileName));
    } while (::FindNextFileW(scan, &found));
    ::FindClose(scan);
}

// Loads one category file into the list. Each way out before DeleteAllItems keeps the rows already
// shown, so an unreadable file does not empty the list.
void CURLDialog::SelectCategory(int index)
{
    if (index < 0 || index >= static_cast<int>(SendDlgItemMessage(IDC_URL_CATEGORY, CB_GETCOUNT)))
        return;
    SendDlgItemMessage(IDC_URL_CATEGORY, CB_SETCURSEL, static_cast<WPARAM>(index));
    // The name is asked back from the control, whose order may differ from the folder scan. The
    // buffer has one more character for the ending zero, which the resize then cuts off.
    const int length = static_cast<int>(SendDlgItemMessage(IDC_URL_CATEGORY, CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    std::wstring name(static_cast<size_t>(length) + 1, L'\0');
    SendDlgItemMessage(IDC_URL_CATEGORY, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
    name.resize(wcslen(name.c_str()));
    const std::wstring path = UrlFolder() + L"\\" + name;
    try {
        MSXML2::IXMLDOMDocument2Ptr document;
        if (FAILED(document.CreateInstance(__uuidof(MSXML2::DOMDocument))))
            return;
        // Loading has to be finished when load returns, as its result and text are used at once.
        document->Putasync(VARIANT_FALSE);
        document->PutresolveExternals(VARIANT_FALSE);
        document->PutvalidateOnParse(VARIANT_FALSE);
        std::wstring text;
        if (!FileHasBrokenComment(path.c_str()) && document->load(_variant_t(path.c_str())) == VARIANT_TRUE) {
            // The parser decodes the file by its own encoding, and the text is parsed again with
            // tag names in lower case: the query is case-sensitive, so "//entry" would miss
            // <ENTRY>.
            text = static_cast<const wchar_t*>(document->Getxml());
            LowercaseTagNames(text);
        } else {
            // What the parser refuses is read as ANSI text with its tags unchanged, so only
            // lower-case ones are found.
            text = ReadTextFileAnsi(path.c_str());
        }
        // Text from the fallback has not been checked for broken comments yet.
        if (text.empty() || HasBrokenComment(text.data(), text.size()) ||
            document->loadXML(_bstr_t(text.c_str())) != VARIANT_TRUE)
            return;
        // Category files are data from outside: no document types.
        if (HasDocumentType(static_cast<::IXMLDOMDocument*>(document.GetInterfacePtr())))
            return;
        MSXML2::IXMLDOMNodeListPtr entries = document->selectNodes(L"//entry");
        if (!entries || entries->Getlength() == 0)
            return;
        m_list.DeleteAllItems();
        for (long i = 0; i < entries->Getlength(); ++i) {
            MSXML2::IXMLDOMNodePtr entry = entries->Getitem(i);
            MSXML2::IXMLDOMNodePtr title = entry->selectSingleNode(L"title");
            MSXML2::IXMLDOMElementPtr ref = entry->selectSingleNode(L"ref");
            const std::wstring description = title ? static_cast<const wchar_t*>(title->Gettext()) : L"";
            std::wstring address;
            if (ref) {
                const _variant_t href = ref->getAttribute(L"href");
                // A missing attribute comes back as a null variant, which leaves the address
                // empty.
                if (href.vt == VT_BSTR)
                    address = href.bstrVal;
            }
            // Rows can fall behind entries: if entry 0 has no address, entry 1 becomes row 0.
            if (address.empty())
                continue;
            const int row = m_list.InsertItem(m_list.GetItemCount(), description.c_str());
            m_list.SetItemText(row, 1, address.c_str());
        }
    } catch (const _com_error&) {
    }
}

void CURLDialog::OnCategoryChanged()
{
    SelectCategory(static_cast<int>(SendDlgItemMessage(IDC_URL_CATEGORY, CB_GETCURSEL)));
}

void CURLDialog::OnRefresh()
{
    // The files may have changed, so an old index could mean another file; the first is loaded
    // instead.
    FillCategories();
    SelectCategory(0);
}

void CURLDialog::OnOpenFolder()
{
    ::ShellExecuteW(m_hWnd, L"open", UrlFolder().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL CURLDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_URL_LIST) {
        const auto* item = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // A row that loses the selection reports a new state of 0, and -1 means all rows; neither
        // names a row to copy.
        if (header->code == LVN_ITEMCHANGED && item->uNewState != 0 && item->iItem != -1) {
            m_description = m_list.GetItemText(item->iItem, 0);
            m_address = m_list.GetItemText(item->iItem, 1);
            SetDlgItemText(IDC_URL_EDIT, m_address);
        } else if (header->code == NM_DBLCLK) {
            const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            // A double click beside the rows gives -1.
            if (activate->iItem >= 0) {
                m_address = m_list.GetItemText(activate->iItem, 1);
                // OnOK reads the address from the box, so the box has to be set before it runs.
                SetDlgItemText(IDC_URL_EDIT, m_address);
                OnOK();
                return TRUE;
            }
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CURLDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // An empty address still closes with IDOK, but the remembered one stays.
    if (!m_address.IsEmpty()) {
        // The folder is made before writing, as writing an ini value creates no folders; if it
        // exists, the call just fails.
        const std::wstring file = LastUrlFile();
        ::CreateDirectoryW(GetDataFilePath(L"config").c_str(), nullptr);
        ::WritePrivateProfileStringW(L"URL", L"last_url", m_address, file.c_str());
    }
    EndDialog(IDOK);
}
