/*
 * Keeps a list of named chapter times and looks them up by index or by time. Setting or appending
 * an entry only clears the sorted flag, and the list is put in order when FindChapter or
 * SortChapters runs. An index obtained before such a sort may therefore name another chapter
 * afterwards.
 */
#include "splitters/base/bags.h"

#include <algorithm>

namespace {
int g_chapterOrder = 0;  // creation number; breaks ties between equal times
}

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
    if (name)
        *name = m_chapters[index].name.AllocSysString();
    return S_OK;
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

STDMETHODIMP IDSMChapterBagImpl::AppendChapter(REFERENCE_TIME time, LPCWSTR name)
{
    m_chapters.emplace_back();
    return SetChapter(static_cast<DWORD>(m_chapters.size() - 1), time, name);
}

STDMETHODIMP IDSMChapterBagImpl::RemoveChapterAt(DWORD index)
{
    if (index >= m_chapters.size())
        return E_INVALIDARG;
    // Erasing keeps the order of the remaining entries, so the sorted flag stays valid.
    m_chapters.erase(m_chapters.begin() + index);
    return S_OK;
}

STDMETHODIMP IDSMChapterBagImpl::RemoveAllChapters()
{
    m_chapters.clear();
    m_sorted = false;
    return S_OK;
}

STDMETHODIMP_(long) IDSMChapterBagImpl::FindChapter(REFERENCE_TIME* time, BSTR* name)
{
    // The time is both input and output: on success it is replaced by the start of the chapter
    // found.
    if (!time)
        return -1;
    SortChapters();
    if (m_chapters.empty())
        return -1;
    REFERENCE_TIME t = *time;
    int last = static_cast<int>(m_chapters.size()) - 1;
    int result = -1;
    if (t >= m_chapters[last].rt) {
        result = last;
    } else {
        // Last chapter that starts at or before t.
        int low = 0, high = last;
        while (low < high) {
            int mid = (low + high) / 2;
            REFERENCE_TIME rt = m_chapters[mid].rt;
            if (rt == t) {
                result = mid;
                break;
            }
            if (t < rt) {
                high = mid;
                // An earlier hit is not lost by this reset: low still points at it and is probed
                // again before the loop ends. If t lies before the first chapter, -1 remains.
                result = -1;
            } else {
                result = mid;
                // With neighbours left, mid equals low, and without the + 1 the loop would never
                // end. For times 0, 10, 20 and t = 15, low goes 0, 1, 2 and the result stays 1.
                low = (low == mid) ? mid + 1 : mid;
            }
        }
    }
    if (result < 0)
        return -1;
    *time = m_chapters[result].rt;
    if (name)
        *name = m_chapters[result].name.AllocSysString();
    return result;
}

STDMETHODIMP IDSMChapterBagImpl::SortChapters()
{
    if (m_sorted)
        return S_FALSE;
    std::stable_sort(m_chapters.begin(), m_chapters.end(), [](const ChapterEntry& a, const ChapterEntry& b) {
        return a.rt != b.rt ? a.rt < b.rt : a.order < b.order;
    });
    m_sorted = true;
    return S_OK;
}
