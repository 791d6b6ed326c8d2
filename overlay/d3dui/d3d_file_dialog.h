// The in-game file-open dialog: a drive selector with the volume name, Root
// and Up, the current folder, and the folder's entries (folders first, then
// the files the owner's filter takes) with the shell's small icons. The
// chosen path goes to the owner through OnCommand(0x684A, ...).
#pragma once

#include "overlay/d3dui/d3d_dialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class D3DButton;
class D3DComboBox;
class D3DListView;
class D3DStatic;

constexpr int kFileDialogId = 0x684A;

struct FileEntry {
    std::wstring path;
    std::wstring name;
    bool isFile = false;
    UINT64 size = 0;
    FILETIME lastWrite = {};
};

class D3DFileDialog : public D3DDialog {
public:
    using Filter = std::function<bool(const std::wstring& path)>;

    D3DFileDialog();
    ~D3DFileDialog() override;

    int OnMouseMove(WPARAM keys, POINT& point) override { return DragOnMouseMove(keys, point); }
    void OnSize(int, int) override { Layout(); }
    int OnCommand(int id, int code, bool bubble) override;
    void OnLanguageChanged() override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    bool InitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    void EndModal(D3DModalStack* stack, int result) override;
    virtual bool CreateFileDialog(D3DWindow* parent);
    virtual bool DoModalFiltered(D3DModalStack* stack, Filter filter, int okResult);

    bool SelectFolder(const std::wstring& path);
    void ShowFolder(const std::wstring& folder);
    void ShowVolumeLabel(const std::wstring& path);
    void ShowDriveError(DWORD error);
    std::wstring GetRowPath(int row) const;
    void AcceptPath(const std::wstring& path);
    void SortEntries();
    void FillList();

    const std::vector<FileEntry>& Entries() const { return entries_; }
    D3DComboBox* DriveCombo() const { return combo_.get(); }
    D3DListView* List() const { return list_.get(); }
    D3DStatic* VolumeLine() const { return volume_.get(); }
    D3DStatic* FolderLine() const { return folder_.get(); }
    D3DButton* RootButton() const { return root_.get(); }
    D3DButton* UpButton() const { return up_.get(); }
    D3DButton* OpenButton() const { return open_.get(); }
    D3DButton* CancelButton() const { return cancel_.get(); }

    std::wstring resultPath;
    std::wstring startFolder;

private:
    bool CreateChildren();
    void DeleteChildren();
    void SetupColumns();
    bool CreateDriveCombo();
    void FillDrives();
    void Layout();
    // Enters a folder, or ends the dialog with a file.
    void OpenPath(const std::wstring& path);

    std::vector<FileEntry> entries_;
    std::unique_ptr<D3DComboBox> combo_;
    int driveColumnWidth_ = 48;
    std::unique_ptr<D3DStatic> volume_, folder_, label_;
    std::unique_ptr<D3DButton> root_, up_, open_, cancel_;
    int smallButtonWidth_ = 60;
    std::unique_ptr<D3DListView> list_;
    int okResult_ = -1;
    Filter filter_;
};

// Folders before files; within a kind by name without regard to case.
bool CompareEntries(const FileEntry& a, const FileEntry& b);
// PathCombineW into a buffer of MAX_PATH characters.
std::wstring CombinePath(const std::wstring& folder, const std::wstring& name);
