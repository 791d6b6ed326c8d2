// Image-list wrapper.
#include "platform/mfcwin/afxcmn.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
using ImageListTemp = vaz_afx::TempMap<CImageList, CImageList, HIMAGELIST, &CImageList::m_hImageList>;
}

HIMAGELIST CImageList::SafeHandle(const CImageList* pList)
{
    return pList ? pList->m_hImageList : nullptr;
}
CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    return ImageListTemp::FromHandle(hImageList);
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    return vaz_afx::AttachHandle(m_hImageList, hImageList);
}
HIMAGELIST CImageList::Detach()
{
    return vaz_afx::DetachHandle(m_hImageList);
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detach clears the member before the list is destroyed, so the destructor or a second call
    // finds null and does nothing.
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    // The common controls library has to be initialised before image lists are used.
    vaz_afx::InitCommonControlsOnce();
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    vaz_afx::InitCommonControlsOnce();
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEW(nBitmapID), RT_BITMAP);
    // The number of images follows from the bitmap width: a strip 64 pixels wide with cx 16 gives
    // four. Pixels of colour crMask become transparent.
    return Attach(
        ImageList_LoadImageW(hInst, MAKEINTRESOURCEW(nBitmapID), cx, nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}
