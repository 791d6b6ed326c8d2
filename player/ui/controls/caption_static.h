#pragma once
// A static control that writes a caption with a shadow over its own picture
// (the title bar of the confirmation box).
#include "platform/mfcwin/afxwin.h"

class CMyStatic : public CStatic {
    DECLARE_DYNAMIC(CMyStatic)

public:
    CString m_strCaption;  // written by the owner

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
