#include "framework/dshow/chapter_bag.h"

#include <algorithm>

namespace {
int g_chapterOrder = 0;  // later records have higher numbers

// A copy of the name for the caller; a failed allocation leaves null.
HRESULT CopyName(const CStringW& name, BSTR* out)
{
    *out = SysAllocStringLen(name.GetString(), static_cast<UINT>(name.GetLength()));
    return *out ? S_OK : E_OUTOFMEMORY;
}
}  // namespace

ChapterEntry::ChapterEntry() : order(g_chapterOrder++) {}

STDMETHODIMP_(DWORD) IDSMChapterBagImpl::GetChapterCount()
{
    return static_cast<DWORD>(m_chapters.size());
}

STDMETHODIMP IDSMChapterBagImpl::GetChapter(DWORD index, REFERENCE_TIME* time, BSTR* name)
{
    if (index >= m_chapters.size())
        return E_INVALIDARG;
    if (time)
        *time = m_chapters[index].rt;
    return name ? CopyName(m_chapters[index].name, name) : S_OK;
}

STDMETHODIMP IDSMChapterBagImpl::SetChapter(DWORD index, REFERENCE_TIME time, LPCWSTR name)
{
    if (index >= m_chapters.size())
        return E_INVALIDARG;
    m_chapters[index].rt = time;
    if (name)
        m_chapters[index].name = name;
    m_sorted = false;
    return S_OK;
}

STDMETHODIMP IDSMChapterBagImpl::AddChapter(REFERENCE_TIME time, LPCWSTR name)
{
    m_chapters.emplace_back();
    return SetChapter(static_cast<DWORD>(m_chapters.size() - 1), time, name);
}

STDMETHODIMP IDSMChapterBagImpl::RemoveChapterAt(DWORD index)
{
    if (index >= m_chapters.size())
        return E_INVALIDARG;
    m_chapters.erase(m_chapters.begin() + index);  // keeps the order, so the flag stays
    return S_OK;
}

STDMETHODIMP IDSMChapterBagImpl::RemoveAllChapters()
{
    m_chapters.clear();
    m_sorted = false;
    return S_OK;
}

STDMETHODIMP_(long) IDSMChapterBagImpl::LookupChapter(REFERENCE_TIME* time, BSTR* name)
{
    if (!time)
        return -1;
    SortChapters();
    if (m_chapters.empty())
        return -1;
    // The first chapter that starts after the time; the one before it is the answer.
    const auto after = std::upper_bound(m_chapters.begin(), m_chapters.end(), *time,
                                        [](REFERENCE_TIME t, const ChapterEntry& c) { return t < c.rt; });
    if (after == m_chapters.begin())
        return -1;
    const long index = static_cast<long>(after - m_chapters.begin()) - 1;
    *time = m_chapters[index].rt;
    if (name && FAILED(CopyName(m_chapters[index].name, name)))
        return -1;
    return index;
}

STDMETHODIMP IDSMChapterBagImpl::SortChapters()
{
    if (m_sorted)
        return S_FALSE;
    std::sort(m_chapters.begin(), m_chapters.end(), [](const ChapterEntry& a, const ChapterEntry& b) {
        return a.rt != b.rt ? a.rt < b.rt : a.order < b.order;
    });
    m_sorted = true;
    return S_OK;
}

ChapterBag::ChapterBag(LPUNKNOWN, HRESULT*) : CUnknown(L"ChapterBag", nullptr) {}

STDMETHODIMP ChapterBag::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == __uuidof(IDSMChapterBag))
        return GetInterface(static_cast<IDSMChapterBag*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}
