// Named collections of the class library, on the templates of afxtempl.h
// (same members, same order rules).
#pragma once

#include "platform/mfc/afxtempl.h"

class CStringArray : public CArray<CString, const CString&> {
public:
    using CArray::CArray;
};
class CPtrArray : public CArray<void*, void*> {
public:
    using CArray::CArray;
};
class CDWordArray : public CArray<DWORD, DWORD> {
public:
    using CArray::CArray;
};
class CUIntArray : public CArray<UINT, UINT> {
public:
    using CArray::CArray;
};
class CByteArray : public CArray<BYTE, BYTE> {
public:
    using CArray::CArray;
};
class CStringList : public CList<CString, const CString&> {
public:
    using CList::CList;
};
class CPtrList : public CList<void*, void*> {
public:
    using CList::CList;
};
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
public:
    using CMap::CMap;
};
class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
public:
    using CMap::CMap;
};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
public:
    using CMap::CMap;
};
