#pragma once
// Whether a control's PreSubclassWindow runs inside the creation hook: the
// window then has not seen its own WM_NCCREATE yet, so a control that sets
// itself up there (image lists, internal styles) waits for WM_CREATE instead.
class CWnd;

bool AfxIsAttachingInCreate(const CWnd* pWnd);
