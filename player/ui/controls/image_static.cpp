#include "player/ui/controls/image_static.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CImageStatic, CStatic)

BEGIN_MESSAGE_MAP(CImageStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CRect CImageStatic::FitImage(CSize client, CSize image)
{
    int w = 0, h = 0;
    if (image.cy < image.cx) {
        w = client.cx;
        h = client.cx * image.cy / image.cx;
    } else if (image.cy > 0) {
        h = client.cy;
        w = client.cy * image.cx / image.cy;
    }
    const int x = std::abs((w - client.cx) / 2);
    const int y = std::abs((h - client.cy) / 2);
    return CRect(x, y, x + w, y + h);
}

void CImageStatic::OnPaint()
{
    CPaintDC dc(this);
    if (!m_image)
        return;
    CRect client;
    GetClientRect(&client);
    const CSize size(m_image->biWidth, std::abs(m_image->biHeight));
    const CRect at = FitImage(client.Size(), size);
    dc.SetStretchBltMode(HALFTONE);
    ::StretchDIBits(dc.GetSafeHdc(), at.left, at.top, at.Width(), at.Height(), 0, 0, size.cx, size.cy,
                    reinterpret_cast<const BYTE*>(m_image) + m_image->biSize,
                    reinterpret_cast<const BITMAPINFO*>(m_image), DIB_RGB_COLORS, SRCCOPY);
}
