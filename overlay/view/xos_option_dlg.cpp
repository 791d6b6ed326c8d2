#include "overlay/view/xos_option_dlg.h"

#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_combo_box.h"
#include "overlay/d3dui/d3d_list_box.h"
#include "overlay/d3dui/d3d_static.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/paths/overlay_paths.h"
#include "overlay/texts/overlay_texts.h"
#include "overlay/view/xelo_view.h"

#include <new>

using KW::System::Threading::Sync::ScopedLock;

namespace {

const int kCheckIds[5] = {XOSOptGeneralDlg::kCursorId, XOSOptGeneralDlg::kPassEventId,
                          XOSOptGeneralDlg::kWindowPosId, XOSOptGeneralDlg::kLastFolderId,
                          XOSOptGeneralDlg::kKeepFrameId};
const int kCheckTexts[5] = {0x200053B5, 0x200053B6, 0x200053B7, 0x200053B8, 0x200053BB};

std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = towupper(c);
    return text;
}

// Fills a combo and selects the entry named like current (any case).
void FillCombo(D3DComboBox* combo, const std::vector<std::wstring>& entries, const std::wstring& current)
{
    if (!combo || !combo->List())
        return;
    combo->List()->ResetContent();
    for (const std::wstring& entry : entries) {
        int index = combo->AddString(-1, entry.c_str());
        if (index >= 0 && Upper(entry) == Upper(current))
            combo->SetCurSel(index);
    }
}

std::wstring Selected(D3DComboBox* combo)
{
    std::wstring text;
    int index = combo ? combo->GetCurSel() : -1;
    if (index < 0 || combo->GetItemText(index, &text) < 0)
        return {};
    return text;
}

}  // namespace

std::vector<std::wstring> ListFolderEntries(const std::wstring& folder, const wchar_t* pattern, bool withFolders,
                                            std::initializer_list<const wchar_t*> extensions)
{
    std::vector<std::wstring> entries;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\" + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return entries;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (withFolders)
                entries.push_back(name);
            continue;
        }
        size_t dot = name.find_last_of(L'.');
        std::wstring extension = dot == std::wstring::npos ? std::wstring() : Upper(name.substr(dot));
        for (const wchar_t* allowed : extensions)
            if (extension == allowed) {
                entries.push_back(name);
                break;
            }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return entries;
}

XOSOptGeneralDlg::XOSOptGeneralDlg(XeloView* view) : view_(view) {}

XOSOptGeneralDlg::~XOSOptGeneralDlg()
{
    DeleteControls();
}

void XOSOptGeneralDlg::DeleteControls()
{
    generalGroup_.reset();
    skinGroup_.reset();
    for (auto& check : checks_)
        check.reset();
    skinLabel_.reset();
    languageLabel_.reset();
    skinCombo_.reset();
    languageCombo_.reset();
}

XOSOption* XOSOptGeneralDlg::Settings() const
{
    return view_ ? view_->Settings() : nullptr;
}

bool XOSOptGeneralDlg::InitDialog()
{
    SetWindowPos(rect_.left, rect_.top, 220, 220);
    if (!OnInitDialog() || !LayoutControls())
        return false;
    SetStyle((Style() & ~(kCaption | kBorder)) | kChild);
    OnOptionsChanged();
    return true;
}

bool XOSOptGeneralDlg::OnInitDialog()
{
    generalGroup_.reset(new (std::nothrow) D3DGroupBox);
    skinGroup_.reset(new (std::nothrow) D3DGroupBox);
    bool made = generalGroup_ && skinGroup_;
    for (auto& check : checks_) {
        check.reset(new (std::nothrow) D3DCheckButton);
        made = made && check;
    }
    skinLabel_.reset(new (std::nothrow) D3DStatic);
    skinCombo_.reset(new (std::nothrow) D3DComboBox);
    languageLabel_.reset(new (std::nothrow) D3DStatic);
    languageCombo_.reset(new (std::nothrow) D3DComboBox);
    made = made && skinLabel_ && skinCombo_ && languageLabel_ && languageCombo_;
    if (!made) {
        DeleteControls();
        return false;
    }
    RECT none = {};
    bool attached = generalGroup_->CreateGroup(this, none, GetOverlayText(0x200053B2).c_str()) &&
                    skinGroup_->CreateGroup(this, none, GetOverlayText(0x200053B4).c_str());
    for (int i = 0; i < 5 && attached; ++i)
        attached = checks_[i]->CreateWithImage(this, 0, 0, GetOverlayText(kCheckTexts[i]).c_str(), kCheckIds[i],
                                               kNoImage);
    attached = attached && skinLabel_->Create(this, nullptr, -1, GetOverlayText(0x200053B9).c_str()) &&
               languageLabel_->Create(this, nullptr, -1, GetOverlayText(0x200053BA).c_str());
    if (attached) {
        skinLabel_->SetTextFormat(kStaticAlignRight);
        languageLabel_->SetTextFormat(kStaticAlignRight);
        attached = languageCombo_->CreateAt(this, 0, 0, 0, 0, kLanguageComboId, nullptr);
    }
    if (attached) {
        languageCombo_->SetStyle(languageCombo_->Style() | kWidgetFlagB);
        FillLanguageList();
        attached = skinCombo_->CreateAt(this, 0, 0, 0, 0, kSkinComboId, nullptr);
    }
    if (attached) {
        skinCombo_->SetStyle(skinCombo_->Style() | kWidgetFlagB);
        FillSkinList();
    }
    if (!attached) {
        DeleteControls();
        return false;
    }
    Layout();
    return true;
}

void XOSOptGeneralDlg::Layout()
{
    const RECT r = rect_;
    auto place = [](D3DWindow* w, LONG l, LONG t, LONG rr, LONG b) {
        if (w)
            w->SetWindowRect(RECT{l, t, rr, b});
    };
    place(generalGroup_.get(), r.left + 5, r.top + 5, r.right - 5, r.top + 143);
    for (int i = 0; i < 5; ++i)
        place(checks_[i].get(), r.left + 10, r.top + 25 + 23 * i, r.right - 10, r.top + 45 + 23 * i);
    place(skinGroup_.get(), r.left + 5, r.top + 148, r.right - 5, r.top + 218);
    place(skinLabel_.get(), r.left + 10, r.top + 168, r.left + 110, r.top + 188);
    place(languageLabel_.get(), r.left + 10, r.top + 193, r.left + 110, r.top + 213);
    place(skinCombo_.get(), r.left + 115, r.top + 168, r.right - 10, r.top + 188);
    place(languageCombo_.get(), r.left + 115, r.top + 193, r.right - 10, r.top + 213);
}

void XOSOptGeneralDlg::OnOptionsChanged()
{
    XOSOption* settings = Settings();
    if (!settings)
        return;
    bool values[5];
    {
        ScopedLock lock(*settings);
        values[0] = settings->showCursorAlways;
        values[1] = settings->passEventToHost;
        values[2] = settings->rememberWindowPos;
        values[3] = settings->rememberLastFolder;
    }
    values[4] = settings->GetKeepFrame();
    for (int i = 0; i < 5; ++i)
        if (checks_[i])
            checks_[i]->state = values[i] ? D3DCheckButton::kChecked : D3DCheckButton::kUnchecked;
}

int XOSOptGeneralDlg::OnCommand(int id, int code, bool bubble)
{
    XOSOption* settings = Settings();
    auto checked = [&](int index) { return checks_[index] && checks_[index]->state == D3DCheckButton::kChecked; };
    switch (id) {
    case kCursorId:
    case kPassEventId:
    case kWindowPosId:
    case kLastFolderId:
        if (settings) {
            ScopedLock lock(*settings);
            bool* target[] = {&settings->showCursorAlways, &settings->passEventToHost, &settings->rememberWindowPos,
                              &settings->rememberLastFolder};
            int index = id == kLastFolderId ? 3 : id - kCursorId;
            *target[index] = checked(index);
        }
        return 1;
    case kSkinComboId:
        if (settings) {
            std::wstring name = Selected(skinCombo_.get());
            if (!name.empty())
                settings->SetSkinName(name);
            if (view_)
                view_->RequestSkinLoad();
        }
        return 1;
    case kLanguageComboId:
        if (settings) {
            std::wstring name = Selected(languageCombo_.get());
            if (!name.empty()) {
                settings->SetLangName(name);
                if (view_)
                    view_->LoadLanguage();
            }
        }
        return 1;
    case kKeepFrameId:
        if (settings) {
            settings->SetKeepFrame(checked(4));
            if (view_)
                view_->SetFrameMode(checked(4) ? 0 : 1, false);
        }
        return 1;
    default:
        return D3DDialog::OnCommand(id, code, bubble);
    }
}

int XOSOptGeneralDlg::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_RETURN) {
        OnOK();
        return 1;
    }
    if (key == VK_ESCAPE) {
        if (parent_)
            return parent_->OnKeyDown(key, repeat, flags);
        OnCancel();
        return 1;
    }
    return 0;
}

bool XOSOptGeneralDlg::MoveBy(int dx, int dy, POINT point)
{
    return parent_ ? parent_->MoveBy(dx, dy, point) : false;
}

void XOSOptGeneralDlg::OnLanguageChanged()
{
    OverlayTextEntry entries[] = {
        {generalGroup_.get(), 0x200053B2}, {skinGroup_.get(), 0x200053B4}, {checks_[0].get(), kCheckTexts[0]},
        {checks_[1].get(), kCheckTexts[1]}, {checks_[2].get(), kCheckTexts[2]}, {checks_[3].get(), kCheckTexts[3]},
        {checks_[4].get(), kCheckTexts[4]}, {skinLabel_.get(), 0x200053B9}, {languageLabel_.get(), 0x200053BA},
    };
    ApplyOverlayTexts(entries, 9);
}

void XOSOptGeneralDlg::FillSkinList()
{
    XOSOption* settings = Settings();
    std::wstring current = settings ? settings->GetSkinName() : std::wstring();
    if (current.empty()) {
        current = L"default";
        if (settings)
            settings->SetSkinName(current);
    }
    FillCombo(skinCombo_.get(), ListFolderEntries(GetSkinsFolderPath(nullptr), L"*.*", true, {L".ZIP", L".XSF"}),
              current);
}

void XOSOptGeneralDlg::FillLanguageList()
{
    XOSOption* settings = Settings();
    std::wstring current = settings ? settings->GetLangName() : std::wstring();
    if (current.empty()) {
        current = L"korean.xml";
        if (settings)
            settings->SetLangName(current);
    }
    FillCombo(languageCombo_.get(), ListFolderEntries(GetLangFolderPath(nullptr), L"*.xml", false, {L".XML"}),
              current);
}

XOSOptionDlg::XOSOptionDlg(XeloView* view) : view_(view) {}

XOSOptionDlg::~XOSOptionDlg() = default;

bool XOSOptionDlg::InitDialog()
{
    SetWindowPos(rect_.left, rect_.top, 250, 290);
    if (!OnInitDialog() || !LayoutControls())
        return false;
    SetText(GetOverlayText(0x200053A8).c_str());
    Hide();
    SetStyle(Style() | kCentreOnShow | kTopmost);
    if (D3DFont* font = GetFont())
        Layout(FontHeight(font));
    if (page_)
        page_->Show();
    return true;
}

bool XOSOptionDlg::OnInitDialog()
{
    page_.reset(new (std::nothrow) XOSOptGeneralDlg(view_));
    reset_.reset(new (std::nothrow) D3DButton);
    close_.reset(new (std::nothrow) D3DButton);
    ok_.reset(new (std::nothrow) D3DButton);
    bool made = page_ && reset_ && close_ && ok_ &&
                reset_->CreateAt(this, 0, 0, 0, 0, kResetId, GetOverlayText(0x200053A9).c_str()) &&
                close_->CreateAt(this, 0, 0, 0, 0, kCloseId, GetOverlayText(0x200053AF).c_str()) &&
                ok_->CreateAt(this, 0, 0, 0, 0, kDialogOk, GetOverlayText(0x200053AD).c_str()) &&
                page_->Create(kPageId, this);
    if (!made) {
        page_.reset();
        reset_.reset();
        close_.reset();
        ok_.reset();
        return false;
    }
    page_->SetStyle(page_->Style() & ~kCaption);
    return true;
}

void XOSOptionDlg::Layout(int h)
{
    const RECT r = rect_;
    int c = HasStyle(kCaption) ? r.top + kCaptionHeight : 0;
    if (page_) {
        int height = page_->Height();
        page_->SetWindowRect(RECT{r.left + 3, c + 3, r.right - 3, c + 3 + height});
    }
    int d = (page_ ? page_->Height() : 0) + c + 3;
    auto place = [&](D3DButton* b, int left, int right) {
        if (b)
            b->SetWindowRect(RECT{left, d + 10, right, d + 16 + h});
    };
    place(close_.get(), r.right - 70, r.right - 10);
    place(ok_.get(), r.right - 140, r.right - 80);
    place(reset_.get(), r.right - 220, r.right - 160);
}

int XOSOptionDlg::OnCommand(int id, int code, bool bubble)
{
    switch (id) {
    case kCloseId: Hide(); return 1;
    case kResetId: ResetSettings(); return 1;
    case 0x1000C:
    case 0x1000D:
    case 0x1000E: return 1;
    default: return D3DDialog::OnCommand(id, code, bubble);
    }
}

void XOSOptionDlg::ResetSettings()
{
    if (!view_ || !view_->Settings())
        return;
    view_->Settings()->ResetToDefaults();
    RefreshPage();
}

void XOSOptionDlg::RefreshPage()
{
    if (page_)
        page_->OnOptionsChanged();
}

void XOSOptionDlg::OnLanguageChanged()
{
    SetText(GetOverlayText(0x200053A8).c_str());
    OverlayTextEntry entries[] = {{reset_.get(), 0x200053A9}, {close_.get(), 0x200053AF}, {ok_.get(), 0x200053AD}};
    ApplyOverlayTexts(entries, 3);
    if (page_)
        page_->OnLanguageChanged();
}

HRESULT XOSOptionDlg::DrawBackground(D3DWindowRenderer* renderer)
{
    return renderer->FillRect(rect_, background_, false);
}
