// Named collections of the class library, on the templates of afxtempl.h
// (same members, same order rules).
#pragma once

#include "platform/mfc/afxtempl.h"

class CStringArray : public CArray<CString, const CString&> {};
class CPtrArray : public CArray<void*, void*> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CStringList : public CList<CString, const CString&> {};
class CPtrList : public CList<void*, void*> {};
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {};
class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
