// The overlay's option dialog: one general page with five check boxes and
// the skin and language choices; every change takes effect at once.
#pragma once

#include "overlay/d3dui/d3d_dialog.h"
#include "overlay/settings/xos_option.h"

#include <memory>
#include <string>

class D3DButton;
class D3DCheckButton;
class D3DComboBox;
class D3DGroupBox;
class D3DStatic;
class XeloView;

constexpr int kOptionDialogId = 32768;

class XOSOptGeneralDlg : public D3DDialog, public XOSOptResponder {
public:
    enum : int {
        kCursorId = 0x1000F, kPassEventId = 0x10010, kWindowPosId = 0x10011, kLastFolderId = 0x10012,
        kSkinComboId = 0x10014, kLanguageComboId = 0x10015, kKeepFrameId = 0x10016,
    };

    explicit XOSOptGeneralDlg(XeloView* view);
    ~XOSOptGeneralDlg() override;
    bool InitDialog() override;
    bool OnInitDialog() override;
    void OnOptionsChanged() override;
    int OnCommand(int id, int code, bool bubble) override;
    void OnSize(int, int) override { Layout(); }
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    bool MoveBy(int dx, int dy, POINT point) override;
    void OnLanguageChanged() override;
    int OnMouseEnter(POINT) override { return 0; }
    HRESULT DrawBackground(D3DWindowRenderer*) override { return 0; }

    void FillSkinList();
    void FillLanguageList();
    D3DCheckButton* Check(int index) const { return checks_[index].get(); }
    D3DComboBox* SkinCombo() const { return skinCombo_.get(); }
    D3DComboBox* LanguageCombo() const { return languageCombo_.get(); }

private:
    void Layout();
    void DeleteControls();
    XOSOption* Settings() const;

    XeloView* view_;
    std::unique_ptr<D3DGroupBox> generalGroup_, skinGroup_;
    std::unique_ptr<D3DCheckButton> checks_[5];  // cursor, pass-event, window position, last folder, keep frame
    std::unique_ptr<D3DStatic> skinLabel_, languageLabel_;
    std::unique_ptr<D3DComboBox> skinCombo_, languageCombo_;
};

class XOSOptionDlg : public D3DDialog {
public:
    enum : int { kCloseId = 0x10000, kResetId = 0x1000B, kPageId = 0x8001 };

    explicit XOSOptionDlg(XeloView* view);
    ~XOSOptionDlg() override;
    bool InitDialog() override;
    bool OnInitDialog() override;
    int OnCommand(int id, int code, bool bubble) override;
    void OnOK() override { Hide(); }
    void OnCancel() override { Hide(); }
    void OnLanguageChanged() override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    int OnMouseMove(WPARAM keys, POINT& point) override { return DragOnMouseMove(keys, point); }

    void Layout(int fontHeight);
    void ResetSettings();
    // The page shows the settings again.
    void RefreshPage();
    XOSOptGeneralDlg* Page() const { return page_.get(); }
    D3DButton* ResetButton() const { return reset_.get(); }

private:
    XeloView* view_;
    std::unique_ptr<XOSOptGeneralDlg> page_;
    std::unique_ptr<D3DButton> reset_, close_, ok_;
};

// Entries of a folder as the option page lists them: sub-folders and files
// whose upper-cased extension is one of the given ones (folders skipped when
// withFolders is false), in the order the search returns them.
std::vector<std::wstring> ListFolderEntries(const std::wstring& folder, const wchar_t* pattern, bool withFolders,
                                            std::initializer_list<const wchar_t*> extensions);
