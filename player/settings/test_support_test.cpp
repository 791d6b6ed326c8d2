// Shared test pieces (named *_test.cpp so that only the test program builds it).
#include "player/settings/test_support.h"

#include <gtest/gtest.h>

#include <msxml2.h>
#include <shlwapi.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "framework/testutil/own_user_key.h"
#include "platform/atl/atlbase.h"
#include "platform/mfcwin/wnd.h"
#include "player/settings/page_factory.h"

namespace OptionTest {

PageHandler* TreeHandler::GetSubHandler(int pageIndex)
{
    if (std::find(refused.begin(), refused.end(), pageIndex) != refused.end())
        return nullptr;
    subs.push_back(std::make_unique<TreeHandler>());
    subs.back()->refused = refused;
    return subs.back().get();
}

TestFrame::TestFrame()
{
    for (int page : {0, 4, 12, 14, 16, 19, 20})
        m_tops.emplace_back(page, std::make_unique<TreeHandler>());
}

PageHandler* TestFrame::GetPageHandler(int pageIndex)
{
    TreeHandler* handler = TopHandler(pageIndex);
    if (handler)
        handler->refused = refusedSubPages;
    return handler;
}

TreeHandler* TestFrame::TopHandler(int pageIndex)
{
    for (auto& [page, handler] : m_tops)
        if (page == pageIndex)
            return handler.get();
    return nullptr;
}

NMUPDOWN HiddenDialog::lastSpin;
int HiddenDialog::spinNotices = 0;

namespace {

INT_PTR CALLBACK HiddenDialogProc(HWND, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == UDN_DELTAPOS) {
            HiddenDialog::lastSpin = *reinterpret_cast<NMUPDOWN*>(lParam);
            ++HiddenDialog::spinNotices;
        }
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

}  // namespace

HiddenDialog::HiddenDialog()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    struct {
        DLGTEMPLATE t;
        WORD menu, cls, title;
    } tmpl = {};
    tmpl.t.style = WS_POPUP;
    tmpl.t.cx = 200;
    tmpl.t.cy = 200;
    m_dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &tmpl.t, nullptr, HiddenDialogProc, 0);
}

HiddenDialog::~HiddenDialog()
{
    if (m_dialog)
        DestroyWindow(m_dialog);
}

HWND HiddenDialog::Add(const wchar_t* cls, DWORD style, int id, const wchar_t* text)
{
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, m_dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

LRESULT HiddenDialog::Send(int id, UINT msg, WPARAM w, LPARAM l) const
{
    return SendDlgItemMessageW(m_dialog, id, msg, w, l);
}

std::wstring HiddenDialog::Text(int id) const
{
    wchar_t buffer[256] = {};
    GetDlgItemTextW(m_dialog, id, buffer, 256);
    return buffer;
}

CWnd* DialogHandler::GetControl(int id)
{
    HWND control = ::GetDlgItem(m_dialog, id);
    return control ? CWnd::FromHandle(control) : nullptr;
}

namespace {

constexpr wchar_t kOptionKey[] = L"Software\\MORVA\\VazPlayer";

void ListKeys(HKEY key, const std::wstring& prefix, std::vector<std::wstring>& out)
{
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::wstring path = prefix.empty() ? name : prefix + L"\\" + name;
        out.push_back(path);
        HKEY sub;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            ListKeys(sub, path, out);
            RegCloseKey(sub);
        }
    }
}

}  // namespace

void UsePrivateCurrentUser()
{
    ASSERT_TRUE(TestUserKey::Use(L"player_settings_tests"));
}

void ReleasePrivateCurrentUser()
{
    TestUserKey::Release(L"player_settings_tests");
}

void ClearOptionKeys()
{
    SHDeleteKeyW(HKEY_CURRENT_USER, kOptionKey);
}

std::vector<std::wstring> ListOptionKeys()
{
    std::vector<std::wstring> out;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kOptionKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return out;
    ListKeys(key, L"", out);
    RegCloseKey(key);
    return out;
}

bool ReadRawValue(const wchar_t* path, const wchar_t* name, DWORD& type, std::vector<BYTE>& bytes)
{
    const std::wstring full = std::wstring(kOptionKey) + L"\\" + path;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    bytes.assign(size, 0);
    if (rc == ERROR_SUCCESS && size)
        rc = RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

std::wstring TempFolder()
{
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    const std::wstring folder = std::wstring(base) + L"player_settings_tests_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::wstring ReadFileText(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    const std::string bytes = data.str();
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

void WriteFileText(const std::wstring& path, const std::string& utf8)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << utf8;
}

std::wstring XmlOutline(const std::wstring& path)
{
    static const CLSID kDom = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
    CComPtr<IXMLDOMDocument> doc;
    if (FAILED(
            CoCreateInstance(kDom, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument, reinterpret_cast<void**>(&doc))))
        return L"<no dom>";
    doc->put_async(VARIANT_FALSE);
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (FAILED(doc->load(CComVariant(path.c_str()), &ok)) || ok != VARIANT_TRUE)
        return L"<no file>";
    std::wstring out;
    std::function<void(IXMLDOMNode*, int)> walk = [&](IXMLDOMNode* node, int depth) {
        DOMNodeType type;
        node->get_nodeType(&type);
        if (type != NODE_ELEMENT)
            return;
        CComBSTR name;
        node->get_nodeName(&name);
        out += std::wstring(depth * 2, L' ') + static_cast<const wchar_t*>(name);
        CComPtr<IXMLDOMNamedNodeMap> attrs;
        long count = 0;
        if (SUCCEEDED(node->get_attributes(&attrs)) && attrs)
            attrs->get_length(&count);
        for (long i = 0; i < count; ++i) {
            CComPtr<IXMLDOMNode> attr;
            attrs->get_item(i, &attr);
            CComBSTR an;
            CComVariant av;
            attr->get_nodeName(&an);
            attr->get_nodeValue(&av);
            out += L" " + std::wstring(an) + L"=\"" + (av.vt == VT_BSTR ? std::wstring(av.bstrVal) : L"") + L"\"";
        }
        out += L"\n";
        CComPtr<IXMLDOMNode> child;
        node->get_firstChild(&child);
        while (child) {
            walk(child, depth + 1);
            CComPtr<IXMLDOMNode> next;
            child->get_nextSibling(&next);
            child = next;
        }
    };
    CComPtr<IXMLDOMElement> root;
    doc->get_documentElement(&root);
    if (root)
        walk(root, 0);
    return out;
}

}  // namespace OptionTest
