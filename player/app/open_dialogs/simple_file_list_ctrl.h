#pragma once
// The simple open window's list in large print: the parent folder, the
// sub-folders, the files the player knows for its mode and every drive, with
// big system icons; one click (or a hover and Enter) opens a row.
#include <string>
#include <vector>

#include "platform/mfc/afxcoll.h"
#include "platform/mfcwin/afxcmn.h"
#include "player/ui/controls/system_image_list.h"

class CSimpleFileListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CSimpleFileListCtrl)

public:
    enum Mode { kMediaFiles = 0, kSubtitleFiles = 1 };
    // The hidden "type" column.
    enum RowKind { kParentRow = 0, kFolderRow = 1, kFileRow = 2, kDriveRow = 3 };
    enum Column { kNameColumn = 0, kSizeColumn = 1, kTypeColumn = 2, kPathColumn = 3 };
    static constexpr int kRowHeight = 32;

    CSimpleFileListCtrl();
    ~CSimpleFileListCtrl() override;

    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    const CString& GetCurrentFolder() const { return m_currentFolder; }

    void Initialize();
    void OpenInitialFolder();
    void FillFolder(const CString& folder);
    void FillDrives();
    void SortRows();
    void ActivateRow(int row);
    void ActivateSelected();
    void SelectPrevious();
    void SelectNext();
    // request 1 grows the window and clips the bars away; 2 drops their styles.
    void HideScrollBars(int request, int bars);

    static CString FormatFileSize(LONGLONG size);
    int GetRowKind(int row) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The drives and their types come from here; tests fake a floppy or a CD-ROM.
    struct DriveQueries {
        std::vector<std::wstring> (*roots)();
        UINT (*type)(const wchar_t* root);
    };
    static void SetDriveQueries(const DriveQueries* queries);  // null restores the system's

    COLORREF m_crBackground = RGB(0, 0, 0);
    COLORREF m_crText = RGB(255, 255, 255);
    COLORREF m_crHighlightText = RGB(0, 0, 0);
    COLORREF m_crSelection = 0x00EBD2D7;
    COLORREF m_crFocusSelectionFrame = 0x00E6BEC8;
    COLORREF m_crFocusFrame = 0x00EBD2D7;

protected:
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnKeyDown(UINT key, UINT repeats, UINT flags);
    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnReturn(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemActivate(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnHotTrack(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnInsertItem(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void AppendRow(const CString& name, int icon, const CString& size, int kind, const CString& path);
    void CloseParentAndOpen(const CString& path, bool disc);
    void SelectRow(int row);

    int m_mode = kMediaFiles;
    CString m_currentFolder;
    CMapStringToString m_extensions{10};
    CSystemImageList m_systemImages;
    CFont m_font;
    int m_hideMode = 0;
    int m_hiddenBars = 3;
};
