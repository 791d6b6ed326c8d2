#include "overlay/d3dui/d3d_file_dialog.h"

#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_combo_box.h"
#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_list_box.h"
#include "overlay/d3dui/d3d_list_view.h"
#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_static.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/d3dui/d3dui_neighbours.h"

#include <shlwapi.h>

namespace {

enum : int {
    kListId = 0x10020000, kRootId = 0x10020003, kUpId = 0x10020004, kComboId = 0x10020005,
    kTitleText = 0x200053A2, kFolderLabelText = 0x200053A3, kUpText = 0x200053A4, kRootText = 0x200053A5,
    kOpenText = 0x200053A6, kCancelText = 0x200053AE,
};

bool AcceptEveryFile(const std::wstring&)
{
    return true;
}

D3DModalStack* FrameworkStack()
{
    D3DFramework* framework = GetD3DFramework();
    return framework ? &framework->ModalStack() : nullptr;
}

}  // namespace

D3DFileDialog::D3DFileDialog() : filter_(AcceptEveryFile) {}

D3DFileDialog::~D3DFileDialog()
{
    DeleteChildren();
}

bool D3DFileDialog::CreateFileDialog(D3DWindow* parent)
{
    RECT r = {0, 0, 480, 360};
    if (!Create(parent, &r, kFileDialogId, D3DOverlayText(kTitleText).c_str()))
        return false;
    SetStyle(style_ | kCentreOnShow);
    return true;
}

void D3DFileDialog::DeleteChildren()
{
    combo_.reset();
    list_.reset();
    volume_.reset();
    folder_.reset();
    label_.reset();
    root_.reset();
    up_.reset();
    open_.reset();
    cancel_.reset();
}

bool D3DFileDialog::InitDialog()
{
    if (!OnInitDialog() || !LayoutControls())
        return false;
    SetStyle(style_ | kMovableFrame);
    Hide();
    if (CreateChildren())
        return true;
    DeleteChildren();
    return false;
}

bool D3DFileDialog::CreateChildren()
{
    RECT empty = {};
    volume_ = std::make_unique<D3DStatic>();
    if (!volume_->Create(this, &empty, -1, L""))
        return false;
    folder_ = std::make_unique<D3DStatic>();
    if (!folder_->Create(this, &empty, -1, L"-"))
        return false;
    label_ = std::make_unique<D3DStatic>();
    if (!label_->Create(this, &empty, -1, D3DOverlayText(kFolderLabelText).c_str()))
        return false;
    struct { std::unique_ptr<D3DButton>& button; int id, text; } buttons[] = {
        {root_, kRootId, kRootText}, {up_, kUpId, kUpText}, {open_, kDialogOk, kOpenText},
        {cancel_, kDialogCancel, kCancelText},
    };
    for (const auto& b : buttons) {
        b.button = std::make_unique<D3DButton>();
        if (!b.button->CreateAt(this, 0, 0, 0, 0, b.id, D3DOverlayText(b.text).c_str()))
            return false;
    }
    list_ = std::make_unique<D3DListView>();
    if (!list_->CreateAt(this, 0, 0, 0, 0, kListId, nullptr))
        return false;
    // Enter and Escape pressed after a click in the list reach the dialog.
    list_->SetOwnerWindow(this);
    D3DFramework* framework = GetD3DFramework();
    D3DResLoader* loader = framework ? framework->GetResLoader() : nullptr;
    list_->imageList = loader ? loader->GetSysImageList(true) : nullptr;
    SetupColumns();
    return CreateDriveCombo();
}

void D3DFileDialog::SetupColumns()
{
    list_->SetStyle(list_->Style() | kWidgetFlagB);
    int w = Width() - 4;
    struct { const wchar_t* title; int percent; UINT32 format; } columns[] = {
        {L"Name", 52, kColumnLeft}, {L"Ext", 8, kColumnRight}, {L"Size", 20, kColumnRight},
        {L"Date", 20, kColumnRight},
    };
    int index = 0;
    for (const auto& c : columns)
        list_->InsertColumn(w * c.percent / 100, index++, c.title, c.format);
}

bool D3DFileDialog::CreateDriveCombo()
{
    combo_ = std::make_unique<D3DComboBox>();
    if (!combo_->CreateAt(this, 0, 0, 0, 0, kComboId, nullptr))
        return false;
    combo_->dropHeightLimit = 200;
    driveColumnWidth_ = GetTextWidth(L"[-A-]");
    FillDrives();
    return true;
}

void D3DFileDialog::FillDrives()
{
    combo_->List()->ResetContent();
    wchar_t roots[512] = {};
    DWORD length = GetLogicalDriveStringsW(ARRAYSIZE(roots) - 1, roots);
    if (length == 0 || length >= ARRAYSIZE(roots))
        return;
    for (const wchar_t* root = roots; *root; root += wcslen(root) + 1) {
        UINT type = GetDriveTypeW(root);
        if (type >= DRIVE_REMOVABLE && type <= DRIVE_RAMDISK) {
            std::wstring item = L"[" + std::wstring(root) + L"]";
            combo_->AddString(combo_->List()->GetCount(), item.c_str());
        }
    }
}

void D3DFileDialog::Layout()
{
    int fh = FontHeight(GetFont());
    if (!fh || !combo_ || !list_)
        return;
    int l = rect_.left + 2, t = rect_.top + kCaptionHeight + 2, r = rect_.right - 2, b = rect_.bottom - 2;
    int top = t + 2, bottom = t + fh + 8;
    RECT combo = {l + 2, top, l + 2 + driveColumnWidth_ + 24, bottom};
    combo_->SetWindowRect(combo);
    volume_->SetWindowRect(RECT{combo.right + 2, top, r - 130, bottom});
    root_->SetWindowRect(RECT{r - 128, top, r - 128 + smallButtonWidth_, bottom});
    up_->SetWindowRect(RECT{r - 66, top, r - 66 + smallButtonWidth_, bottom});
    top = bottom + 4;
    bottom = top + fh + 6;
    RECT label = {l + 2, top, l + 2 + label_->GetOwnTextWidth(), bottom};
    label_->SetWindowRect(label);
    folder_->SetWindowRect(RECT{label.right + 2, top, r - 6, bottom});
    list_->SetWindowRect(RECT{l + 2, bottom + 4, r - 2, b - fh - 29});
    open_->SetWindowRect(RECT{r - 170, b - fh - 12, r - 90, b - 4});
    cancel_->SetWindowRect(RECT{r - 82, b - fh - 12, r - 2, b - 4});
}

void D3DFileDialog::OnLanguageChanged()
{
    const OverlayTextEntry table[] = {
        {this, kTitleText}, {label_.get(), kFolderLabelText}, {open_.get(), kOpenText},
        {cancel_.get(), kCancelText},
    };
    ApplyOverlayTexts(table, ARRAYSIZE(table));
}

HRESULT D3DFileDialog::DrawBackground(D3DWindowRenderer* renderer)
{
    HRESULT hr = D3DDialog::DrawBackground(renderer);
    if (FAILED(hr) || !cancel_)
        return hr;
    return renderer->DrawHLine3D(cancel_->Rect().top - 6, rect_.left + 10, rect_.right - 10, 0xff808080,
                                 0xffffffff, 1);
}

bool D3DFileDialog::DoModalFiltered(D3DModalStack* stack, Filter filter, int okResult)
{
    filter_ = filter ? std::move(filter) : Filter(AcceptEveryFile);
    okResult_ = okResult;
    if (!startFolder.empty()) {
        std::wstring folder = startFolder;
        if (!PathIsDirectoryW(folder.c_str())) {
            wchar_t buffer[MAX_PATH] = {};
            lstrcpynW(buffer, folder.c_str(), MAX_PATH);
            PathRemoveFileSpecW(buffer);
            folder = buffer;
        }
        if (!folder.empty() && PathIsDirectoryW(folder.c_str()))
            ShowFolder(folder);
    }
    return DoModal(stack);
}

void D3DFileDialog::EndModal(D3DModalStack* stack, int result)
{
    filter_ = AcceptEveryFile;
    if (result == kDialogOk && okResult_ != -1)
        D3DDialog::EndModal(stack, okResult_);
    else
        D3DDialog::EndModal(stack, result);
}

void D3DFileDialog::OnCancel()
{
    EndModal(FrameworkStack(), kDialogCancel);
}

void D3DFileDialog::AcceptPath(const std::wstring& path)
{
    resultPath = path;
    EndModal(FrameworkStack(), kDialogOk);
}

void D3DFileDialog::OpenPath(const std::wstring& path)
{
    if (PathIsDirectoryW(path.c_str()))
        ShowFolder(path);
    else
        AcceptPath(path);
}

void D3DFileDialog::OnOK()
{
    if (list_ && list_->selection != -1)
        OpenPath(GetRowPath(list_->selection));
}

std::wstring D3DFileDialog::GetRowPath(int row) const
{
    return CombinePath(folder_ ? folder_->GetText() : std::wstring(), list_->GetItemText(row, 0));
}

int D3DFileDialog::OnCommand(int id, int code, bool bubble)
{
    switch (id) {
    case kDialogOk: OnOK(); return 1;
    case kDialogCancel: OnCancel(); return 1;
    case kListId: {
        const ListViewNotify* notify = list_ ? list_->CurrentNotify() : nullptr;
        if (!notify || notify->code != kListViewDoubleClick)
            break;
        if (notify->row != -1)
            OpenPath(GetRowPath(notify->row));
        return 1;
    }
    case kRootId: {
        std::wstring folder = folder_->GetText();
        if (!folder.empty())
            ShowFolder(folder.substr(0, 1) + L":\\");
        return 1;
    }
    case kUpId: ShowFolder(CombinePath(folder_->GetText(), L"..")); return 1;
    case kComboId: {
        if (code != kComboSelChanged)
            break;
        std::wstring item;
        if (combo_ && combo_->GetCurSel() != -1 && combo_->GetItemText(combo_->GetCurSel(), &item) >= 0) {
            size_t first = item.find_first_not_of(L'['), last = item.find_last_not_of(L']');
            std::wstring root = first == std::wstring::npos ? std::wstring() : item.substr(first, last - first + 1);
            ShowVolumeLabel(root);
            ShowFolder(root);
        }
        return 1;
    }
    default:
        break;
    }
    return D3DDialog::OnCommand(id, code, bubble);
}
