#include "overlay/view/xos_url_dlg.h"

#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_combo_box.h"
#include "overlay/d3dui/d3d_edit.h"
#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_list_box.h"
#include "overlay/d3dui/d3d_list_view.h"
#include "overlay/d3dui/d3d_static.h"
#include "overlay/paths/overlay_paths.h"
#include "overlay/texts/overlay_texts.h"
#include "platform/atl/atlbase.h"
#include "platform/msxml/broken_comments.h"
#include "platform/msxml/document_type.h"
#include "platform/msxml/msxml2ptr.h"

#include <msxml2.h>

#include <new>

namespace {

const CLSID kDomDocument = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};

std::wstring ChildText(IXMLDOMNode* node, const wchar_t* name)
{
    CComPtr<IXMLDOMNode> child;
    if (node->selectSingleNode(CComBSTR(name), &child) != S_OK || !child)
        return {};
    CComBSTR text;
    child->get_text(&text);
    return text ? std::wstring(text, text.Length()) : std::wstring();
}

std::wstring RefAddress(IXMLDOMNode* node)
{
    CComPtr<IXMLDOMNode> ref;
    if (node->selectSingleNode(CComBSTR(L"ref"), &ref) != S_OK || !ref)
        return {};
    CComQIPtr<IXMLDOMElement> element(ref);
    CComVariant value;
    if (!element || element->getAttribute(CComBSTR(L"href"), &value) != S_OK || value.vt != VT_BSTR)
        return {};
    return value.bstrVal ? std::wstring(value.bstrVal, SysStringLen(value.bstrVal)) : std::wstring();
}

}  // namespace

XOSURLDlg::XOSURLDlg() = default;

XOSURLDlg::~XOSURLDlg()
{
    DeleteControls();
}

void XOSURLDlg::DeleteControls()
{
    addressLabel_.reset();
    edit_.reset();
    categoryLabel_.reset();
    combo_.reset();
    refresh_.reset();
    folder_.reset();
    list_.reset();
    ok_.reset();
    cancel_.reset();
}

bool XOSURLDlg::CreateDialog(D3DWindow* parent)
{
    RECT rect = {0, 0, 438, 336};
    if (!D3DWindow::Create(parent, &rect, kDialogId, GetOverlayText(0x200053BF).c_str()))
        return false;
    SetStyle(Style() | kCentreOnShow);
    return true;
}

bool XOSURLDlg::InitDialog()
{
    SetWindowPos(rect_.left, rect_.top, 438, 336);
    if (!OnInitDialog() || !LayoutControls())
        return false;
    SetText(GetOverlayText(0x200053BF).c_str());
    FillCategories();
    SelectCategory(0);
    return true;
}

bool XOSURLDlg::OnInitDialog()
{
    addressLabel_.reset(new (std::nothrow) D3DStatic);
    edit_.reset(new (std::nothrow) D3DEdit);
    categoryLabel_.reset(new (std::nothrow) D3DStatic);
    combo_.reset(new (std::nothrow) D3DComboBox);
    refresh_.reset(new (std::nothrow) D3DButton);
    folder_.reset(new (std::nothrow) D3DButton);
    ok_.reset(new (std::nothrow) D3DButton);
    cancel_.reset(new (std::nothrow) D3DButton);
    list_.reset(new (std::nothrow) D3DListView);
    if (!addressLabel_ || !edit_ || !categoryLabel_ || !combo_ || !refresh_ || !folder_ || !ok_ || !cancel_ ||
        !list_) {
        DeleteControls();
        return false;
    }
    RECT none = {};
    bool attached = addressLabel_->Create(this, nullptr, -1, GetOverlayText(0x200053C0).c_str()) &&
                    categoryLabel_->Create(this, nullptr, -1, GetOverlayText(0x200053C1).c_str()) &&
                    edit_->CreateEdit(9, none, this, kEditId) && list_->CreateAt(this, 0, 0, 0, 0, kListId, nullptr);
    if (attached) {
        addressLabel_->SetTextFormat(kStaticAlignRight);
        categoryLabel_->SetTextFormat(kStaticAlignRight);
        list_->SetStyle(list_->Style() | kWidgetFlagB);
        list_->InsertColumn(120, 0, GetOverlayText(0x200053C4).c_str(), 0);
        list_->InsertColumn(270, 1, GetOverlayText(0x200053C0).c_str(), 0);
        attached = combo_->CreateAt(this, 0, 0, 0, 0, kCategoryId, nullptr);
    }
    if (attached) {
        combo_->dropHeightLimit = 100;
        attached = refresh_->CreateAt(this, 0, 0, 0, 0, kRefreshId, GetOverlayText(0x200053C2).c_str()) &&
                   folder_->CreateAt(this, 0, 0, 0, 0, kFolderId, GetOverlayText(0x200053C3).c_str()) &&
                   ok_->CreateAt(this, 0, 0, 0, 0, kDialogOk, GetOverlayText(0x200053AD).c_str()) &&
                   cancel_->CreateAt(this, 0, 0, 0, 0, kDialogCancel, GetOverlayText(0x200053AE).c_str());
    }
    if (!attached) {
        DeleteControls();
        return false;
    }
    return true;
}

bool XOSURLDlg::LayoutControls()
{
    D3DFont* font = GetFont();
    if (!font)
        return false;
    int h = FontHeight(font);
    const RECT r = rect_;
    int b = HasStyle(kCaption) ? r.top + kCaptionHeight : 0;
    auto place = [](D3DWindow* w, LONG l, LONG t, LONG rr, LONG bb) {
        if (w)
            w->SetWindowRect(RECT{l, t, rr, bb});
    };
    place(addressLabel_.get(), r.left + 5, b + 5, r.left + 85, b + h + 11);
    place(edit_.get(), r.left + 88, b + 5, r.right - 5, b + h + 11);
    int b2 = b + h + 20;
    place(categoryLabel_.get(), r.left + 5, b2, r.left + 85, b2 + h + 6);
    place(combo_.get(), r.left + 88, b2, r.left + 168, b2 + h + 6);
    place(refresh_.get(), r.left + 177, b2, r.left + 297, b2 + h + 6);
    place(folder_.get(), r.left + 306, b2, r.right - 5, b2 + h + 6);
    place(cancel_.get(), r.right - 85, r.bottom - 23, r.right - 5, r.bottom - 5);
    place(ok_.get(), r.right - 174, r.bottom - 23, r.right - 94, r.bottom - 5);
    place(list_.get(), r.left + 10, b2 + h + 15, r.right - 10, r.bottom - 32);
    return true;
}

void XOSURLDlg::OnLanguageChanged()
{
    SetText(GetOverlayText(0x200053BF).c_str());
    OverlayTextEntry entries[] = {{addressLabel_.get(), 0x200053C0}, {categoryLabel_.get(), 0x200053C1},
                                  {refresh_.get(), 0x200053C2},      {folder_.get(), 0x200053C3},
                                  {ok_.get(), 0x200053AD},           {cancel_.get(), 0x200053AE}};
    ApplyOverlayTexts(entries, 6);
    if (list_) {
        list_->Header().SetColumnText(GetOverlayText(0x200053C4).c_str(), 0);
        list_->Header().SetColumnText(GetOverlayText(0x200053C0).c_str(), 1);
    }
}

int XOSURLDlg::OnCommand(int id, int code, bool bubble)
{
    switch (id) {
    case kCategoryId:
        if (code == kComboSelChanged)
            OnCategoryChanged();
        return 1;
    case kEditId:
    case kFolderId:
        return 1;
    case kRefreshId:
        FillCategories();
        SelectCategory(0);
        return 1;
    case kListId:
        if (code == kListViewDoubleClick)
            OnOK();
        return 1;
    default:
        return D3DDialog::OnCommand(id, code, bubble);
    }
}

void XOSURLDlg::OnOK()
{
    if (!list_ || list_->selection < 0 || list_->selection >= list_->GetItemCount())
        return;
    chosen_ = list_->GetItemText(list_->selection, 1);
    if (edit_)
        edit_->SetText(chosen_.c_str());
    D3DDialog::OnOK();
}

void XOSURLDlg::OnCancel()
{
    chosen_.clear();
    D3DDialog::OnCancel();
}

bool XOSURLDlg::FillCategories()
{
    if (!combo_ || !combo_->List())
        return true;
    combo_->List()->ResetContent();
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(GetUrlFolderPath(L"*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return true;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            combo_->AddString(-1, data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

void XOSURLDlg::SelectCategory(int index)
{
    if (!combo_ || !combo_->List() || index < 0 || index >= combo_->List()->GetCount())
        return;
    combo_->SetCurSel(index);
    std::wstring name;
    if (combo_->GetItemText(index, &name) >= 0)
        LoadAddressFile(GetUrlFolderPath(name.c_str()));
}

void XOSURLDlg::OnCategoryChanged()
{
    SelectCategory(combo_ && combo_->List() ? combo_->GetCurSel() : -1);
}

void XOSURLDlg::AddAddressRow(const std::wstring& name, const std::wstring& address)
{
    int row = list_->InsertItem(list_->GetItemCount(), name.c_str(), -1);
    if (row >= 0)
        list_->SetItemText(row, 1, address.c_str());
}

bool XOSURLDlg::LoadAddressFile(const std::wstring& path)
{
    if (!list_)
        return false;
    HRESULT init = CoInitialize(nullptr);
    bool result = false;
    {
        CComPtr<IXMLDOMDocument> document;
        if (SUCCEEDED(CoCreateInstance(kDomDocument, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IXMLDOMDocument),
                                       reinterpret_cast<void**>(&document))) &&
            document) {
            document->put_async(VARIANT_FALSE);
            std::wstring text;
            VARIANT_BOOL loaded = VARIANT_FALSE;
            // Address lists are outside files: one with a document type is refused.
            if (!FileHasBrokenComment(path.c_str()) &&
                SUCCEEDED(document->load(CComVariant(path.c_str()), &loaded)) && loaded == VARIANT_TRUE &&
                !HasDocumentType(document)) {
                CComBSTR xml;
                if (SUCCEEDED(document->get_xml(&xml)) && xml)
                    text.assign(xml, xml.Length());
                LowercaseTagNames(text);
            } else if (loaded != VARIANT_TRUE) {
                text = ReadTextFileInCodePage(path.c_str(), CP_THREAD_ACP);
            }
            VARIANT_BOOL parsed = VARIANT_TRUE;
            if (!text.empty() && HasBrokenComment(text.data(), text.size()))
                parsed = VARIANT_FALSE;
            else if (!text.empty())
                document->loadXML(CComBSTR(static_cast<int>(text.size()), text.data()), &parsed);
            CComPtr<IXMLDOMNodeList> entries;
            if (parsed == VARIANT_TRUE && !HasDocumentType(document) &&
                SUCCEEDED(document->selectNodes(CComBSTR(L"//entry"), &entries)) && entries) {
                list_->DeleteAllItems();
                long count = 0;
                entries->get_length(&count);
                for (long i = 0; i < count; ++i) {
                    CComPtr<IXMLDOMNode> entry;
                    if (FAILED(entries->get_item(i, &entry)) || !entry)
                        continue;
                    std::wstring address = RefAddress(entry);
                    if (!address.empty())
                        AddAddressRow(ChildText(entry, L"title"), address);
                }
                result = true;
            }
        }
    }
    if (SUCCEEDED(init))
        CoUninitialize();
    return result;
}
