/*
 * Reads titles, chapters and stream languages from the DVD navigator into plain lists.
 * DvdMenuInfo::Update drives it: titles are rebuilt only for a different navigator, audio and
 * sub-picture lists at each call, and the menu id counter restarts. A failed query shortens a list
 * and does not stop the update.
 */
#include "framework/dshow/dvd_menu.h"

namespace {

CString LanguageName(LCID lcid)
{
    wchar_t name[256] = {};
    return GetLocaleInfoW(lcid, LOCALE_SLANGUAGE, name, 256) > 0 ? CString(name) : CString();
}

CString NameAt(const std::vector<CString>& names, int index)
{
    return static_cast<unsigned>(index) < names.size() ? names[static_cast<size_t>(index)] : CString();
}

// Streams count from 0. One that fails or has no language name is left out, so a position in names
// is not a stream number: when stream 1 of three fails, names[1] belongs to stream 2.
template <class Query>
void AppendLanguages(ULONG count, std::vector<CString>& names, Query query)
{
    for (ULONG s = 0; s < count; ++s) {
        LCID lcid = 0;
        if (FAILED(query(s, &lcid)))
            continue;
        const CString name = LanguageName(lcid);
        if (!name.IsEmpty())
            names.push_back(name);
    }
}

}  // namespace

void DvdTitleList::Rebuild(IDvdInfo2* info)
{
    titles_.clear();
    if (!info)
        return;
    ULONG volumes = 0, volume = 0, titleCount = 0;
    DVD_DISC_SIDE side;
    if (FAILED(info->GetDVDVolumeInfo(&volumes, &volume, &side, &titleCount)))
        titleCount = 0;
    // The navigator numbers titles and chapters from 1, so title t ends up at index t - 1.
    for (ULONG t = 1; t <= titleCount && t <= kMaxTitles; ++t) {
        DvdTitle title;
        title.text.Format(L"Title %d", static_cast<int>(t));
        ULONG chapters = 0;
        if (FAILED(info->GetNumberOfChapters(t, &chapters)))
            chapters = 0;
        for (ULONG c = 1; c <= chapters && c <= kMaxChapters; ++c) {
            CString chapter;
            chapter.Format(L"Chapter %d", static_cast<int>(c));
            title.chapters.push_back(chapter);
        }
        titles_.push_back(std::move(title));
    }
}

const DvdTitle* DvdTitleList::GetAt(int index) const
{
    // The pointer is good until the next Rebuild or Clear; a negative index becomes huge in the
    // cast and gives null.
    return static_cast<unsigned>(index) < titles_.size() ? &titles_[static_cast<size_t>(index)] : nullptr;
}

void DvdAudioList::Clear()
{
    names_.clear();
    current_ = 0;
}

void DvdAudioList::Rebuild(IDvdInfo2* info)
{
    Clear();
    if (!info)
        return;
    ULONG available = 0;
    if (FAILED(info->GetCurrentAudio(&available, &current_)))
        available = 0;
    AppendLanguages(available, names_, [&](ULONG s, LCID* l) { return info->GetAudioLanguage(s, l); });
}

CString DvdAudioList::GetName(int index) const
{
    return NameAt(names_, index);
}

void DvdSubpictureList::Clear()
{
    names_.clear();
    current_ = 0;
    disabled_ = TRUE;
}

void DvdSubpictureList::Rebuild(IDvdInfo2* info)
{
    // Only the names go before the null check, so without a navigator the current stream and the
    // disabled flag keep their last values, unlike in the audio list.
    names_.clear();
    if (!info)
        return;
    current_ = 0;
    disabled_ = TRUE;
    ULONG available = 0;
    if (FAILED(info->GetCurrentSubpicture(&available, &current_, &disabled_)))
        available = 0;
    AppendLanguages(available, names_, [&](ULONG s, LCID* l) { return info->GetSubpictureLanguage(s, l); });
}

CString DvdSubpictureList::GetName(int index) const
{
    return NameAt(names_, index);
}

void DvdMenuInfo::Update(IDvdInfo2* info)
{
    // Compared by address, which is sound because info_ holds a reference and the address cannot
    // be reused meanwhile. New titles behind the same navigator are not seen until Clear.
    if (info != info_.p) {
        info_ = info;
        titles_.Rebuild(info);
    }
    audio_.Rebuild(info);
    subpictures_.Rebuild(info);
    nextId_ = 0;
}

void DvdMenuInfo::Clear()
{
    // With the navigator forgotten, the next Update rebuilds the titles even if it gets the same
    // one.
    info_.Release();
    titles_.Clear();
    audio_.Clear();
    subpictures_.Clear();
}
