#pragma once
// A static control that shows a packed device-independent bitmap (a 40-byte
// header followed by the pixels) fitted to its size. The owner keeps the
// bitmap alive while the control may paint, and frees it.
#include "platform/mfcwin/afxwin.h"

class CImageStatic : public CStatic {
    DECLARE_DYNAMIC(CImageStatic)

public:
    // The caller invalidates the control.
    void SetImage(const BITMAPINFOHEADER* image) { m_image = image; }
    const BITMAPINFOHEADER* GetImage() const { return m_image; }

    // Where an image of the size is drawn in a client area of the size.
    static CRect FitImage(CSize client, CSize image);

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    const BITMAPINFOHEADER* m_image = nullptr;
};
