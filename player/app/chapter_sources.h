#pragma once
// The chapter list of the media now open, gathered from what its filters
// publish: their own chapter list, chapter information, markers, or chapter
// properties on the pins of one outside splitter. The first kind that gives
// any chapter is taken.
#include <windows.h>
#include <strmif.h>

#include <vector>

#include "framework/dshow/chapter_bag.h"
#include "platform/atl/atlbase.h"

// The chapter information of outside splitters.
#pragma pack(push, 1)
struct ChapterElement {
    WORD Size;
    BYTE Type;
    UINT ChapterId;
    REFERENCE_TIME rtStart;
    REFERENCE_TIME rtStop;
};
#pragma pack(pop)
static_assert(sizeof(ChapterElement) == 23);

MIDL_INTERFACE("8E128709-3DC8-4E49-B632-380FCF496B6D")
IChapterInfo : public IUnknown
{
    virtual UINT STDMETHODCALLTYPE GetChapterCount(UINT parentId) = 0;
    virtual UINT STDMETHODCALLTYPE GetChapterId(UINT parentId, UINT index) = 0;
    virtual UINT STDMETHODCALLTYPE GetChapterCurrentId() = 0;
    virtual BOOL STDMETHODCALLTYPE GetChapterInfo(UINT chapterId, ChapterElement * element) = 0;
    virtual BSTR STDMETHODCALLTYPE GetChapterStringInfo(UINT chapterId, CHAR language[3], CHAR country[2]) = 0;
};
__CRT_UUID_DECL(IChapterInfo, 0x8E128709, 0x3DC8, 0x4E49, 0xB6, 0x32, 0x38, 0x0F, 0xCF, 0x49, 0x6B, 0x6D)

// The splitter that keeps its chapters as pin properties "CHAPTERnn".
inline constexpr CLSID CLSID_PropertyChapterSplitter = {
    0xF07E245F, 0x5A1F, 0x4D1E, {0x8B, 0xFF, 0xDC, 0x31, 0xD8, 0x4A, 0x55, 0xAB}};

// Appends to bag (emptied first) and sorts it.
void CollectChapters(const std::vector<CComPtr<IBaseFilter>>& filters, IDSMChapterBag* bag);
// The three-letter code of the user's language, "eng" when there is none.
void PreferredChapterLanguage(CHAR language[3]);
