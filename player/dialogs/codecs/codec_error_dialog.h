// Shown by the graph builder when media types found no decoder: the types
// with their dumps, and a codec search on the product's web service.
#pragma once

#include "platform/dshow/mtype.h"
#include "platform/mfcwin/dialog.h"

#include <string>
#include <vector>

class CCodecErrorDialog : public CDialog {
public:
    CCodecErrorDialog(CWnd* parent, const std::wstring& path, const std::vector<CMediaType>& types);

    BOOL OnInitDialog() override;
    // The types the combo box lists, in listing order.
    const std::vector<CMediaType>& ListedTypes() const { return m_listed; }
    const GUID& DetailsGuid() const { return m_detailsGuid; }
    bool IsDetailView() const { return m_detailView != 0; }
    // The search address for the shown type (x_hash empty when the file
    // could not be hashed to its end).
    std::wstring MakeSearchUrl() const;
    // Whether the dialog would list any of the types (it ends at once otherwise).
    static bool ListsAny(const std::vector<CMediaType>& types);

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSelChange();
    afx_msg void OnDetail();
    afx_msg void OnSimple();
    DECLARE_MESSAGE_MAP()

private:
    void ShowDetails();
    void ApplyView();
    static int ListType(const CMediaType& type);

    std::vector<CMediaType> m_types;
    std::wstring m_path;
    int m_detailView = 1;
    std::vector<CMediaType> m_listed;
    RECT m_firstRect = {};
    GUID m_detailsGuid = {};
};

// The one road from the graph builder to the dialog, bound at start-up.
void BindCodecErrorDialog();
