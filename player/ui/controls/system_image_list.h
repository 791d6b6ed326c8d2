#pragma once
// The shell's own file-type icons for list controls: the system's small and
// large image lists, shared by every instance and never destroyed here (the
// shell owns them), and the icon index of a path by its extension.
#include "platform/mfcwin/afxcmn.h"

class CSystemImageList : public CObject {
public:
    CSystemImageList();
    ~CSystemImageList() override;
    CSystemImageList(const CSystemImageList&) = delete;
    CSystemImageList& operator=(const CSystemImageList&) = delete;

    CImageList* GetImageList(bool small) const;
    // The file is not read and need not exist.
    int GetIconIndex(const wchar_t* path, bool open, bool small) const;
};
