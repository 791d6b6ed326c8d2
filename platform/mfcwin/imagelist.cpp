// Image-list wrapper.
#include "platform/mfcwin/afxcmn.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
using ImageListTemp = vaz_afx::TempMap<CImageList, CImageList, HIMAGELIST, &CImageList::m_hImageList>;
}

HIMAGELIST CImageList::SafeHandle(const CImageList* pList) { return pList ? pList->m_hImageList : nullptr; }
CImageList* CImageList::FromHandle(HIMAGELIST hImageList) { return ImageListTemp::FromHandle(hImageList); }

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  if (!hImageList || m_hImageList) return FALSE;
  m_hImageList = hImageList;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  vaz_afx::InitCommonControlsOnce();
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  vaz_afx::InitCommonControlsOnce();
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEW(nBitmapID), RT_BITMAP);
  return Attach(ImageList_LoadImageW(hInst, MAKEINTRESOURCEW(nBitmapID), cx, nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}
