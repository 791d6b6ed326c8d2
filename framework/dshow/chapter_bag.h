// Chapter marks of the open medium: start times with names, sorted and
// searched by time. The splitters expose the list through the same
// interface, so the player treats its own list and a splitter's alike.
#pragma once

#include "platform/dshow/combase.h"
#include "platform/mfc/afxstr.h"

#include <windows.h>
#include <oleauto.h>
#include <strmif.h>

#include <vector>

// Slot order is part of the contract with callers across the DLL boundary.
MIDL_INTERFACE("2D0EBE73-BA82-4E90-859B-C7C48ED3650F")
IDSMChapterBag : public IUnknown
{
    virtual DWORD STDMETHODCALLTYPE GetChapterCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChapter(DWORD index, REFERENCE_TIME * time, BSTR * name) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetChapter(DWORD index, REFERENCE_TIME time, LPCWSTR name) = 0;
    // Adds a chapter at the end of the list.
    virtual HRESULT STDMETHODCALLTYPE AddChapter(REFERENCE_TIME time, LPCWSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveChapterAt(DWORD index) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveAllChapters() = 0;
    // Index of the last chapter at or before *time (written back), -1 when none.
    virtual long STDMETHODCALLTYPE LookupChapter(REFERENCE_TIME * time, BSTR * name) = 0;
    // S_FALSE when already sorted.
    virtual HRESULT STDMETHODCALLTYPE SortChapters() = 0;
};
__CRT_UUID_DECL(IDSMChapterBag, 0x2D0EBE73, 0xBA82, 0x4E90, 0x85, 0x9B, 0xC7, 0xC4, 0x8E, 0xD3, 0x65, 0x0F)

struct ChapterEntry {
    ChapterEntry();
    int order;  // creation number; breaks ties between equal times
    REFERENCE_TIME rt = 0;
    CStringW name;
};

// The list behind the interface, for objects that bring their own IUnknown.
class IDSMChapterBagImpl : public IDSMChapterBag {
public:
    virtual ~IDSMChapterBagImpl() = default;

    STDMETHODIMP_(DWORD) GetChapterCount() override;
    STDMETHODIMP GetChapter(DWORD index, REFERENCE_TIME* time, BSTR* name) override;
    STDMETHODIMP SetChapter(DWORD index, REFERENCE_TIME time, LPCWSTR name) override;
    STDMETHODIMP AddChapter(REFERENCE_TIME time, LPCWSTR name) override;
    STDMETHODIMP RemoveChapterAt(DWORD index) override;
    STDMETHODIMP RemoveAllChapters() override;
    STDMETHODIMP_(long) LookupChapter(REFERENCE_TIME* time, BSTR* name) override;
    STDMETHODIMP SortChapters() override;

protected:
    std::vector<ChapterEntry> m_chapters;
    bool m_sorted = false;
};

// The player's own chapter list: a COM object that is always its own
// controlling unknown; it starts with no reference.
class ChapterBag : public CUnknown, public IDSMChapterBagImpl {
public:
    ChapterBag(LPUNKNOWN outer, HRESULT* hr);
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
};
