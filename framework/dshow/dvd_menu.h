// The DVD menu model: titles with chapters, audio and sub-picture streams
// read from the navigator, and the insert position of the menu builders.
// One per process through Singleton; used on the interface thread only.
#pragma once

#include "platform/atl/atlbase.h"
#include "platform/mfc/afxstr.h"

#include <strmif.h>

#include <vector>

struct DvdTitle {
    CString text;                   // "Title %d"
    std::vector<CString> chapters;  // "Chapter %d"
};

class DvdTitleList {
public:
    static constexpr ULONG kMaxTitles = 128;
    static constexpr ULONG kMaxChapters = 256;
    void Rebuild(IDvdInfo2* info);
    void Clear() { titles_.clear(); }
    int GetCount() const { return static_cast<int>(titles_.size()); }
    const DvdTitle* GetAt(int index) const;

private:
    std::vector<DvdTitle> titles_;
};

class DvdAudioList {
public:
    void Rebuild(IDvdInfo2* info);
    void Clear();
    ULONG GetCurrent() const { return current_; }
    const std::vector<CString>& GetNames() const { return names_; }
    CString GetName(int index) const;

private:
    ULONG current_ = 0;
    std::vector<CString> names_;
};

class DvdSubpictureList {
public:
    void Rebuild(IDvdInfo2* info);
    void Clear();
    ULONG GetCurrent() const { return current_; }
    bool IsDisabled() const { return disabled_ != FALSE; }
    const std::vector<CString>& GetNames() const { return names_; }
    CString GetName(int index) const;

private:
    ULONG current_ = 0;
    BOOL disabled_ = TRUE;
    std::vector<CString> names_;
};

class DvdMenuInfo {
public:
    DvdMenuInfo() = default;
    virtual ~DvdMenuInfo() = default;

    void Update(IDvdInfo2* info);
    void Clear();
    const DvdTitleList& GetTitles() const { return titles_; }
    const DvdAudioList& GetAudioStreams() const { return audio_; }
    const DvdSubpictureList& GetSubpictureStreams() const { return subpictures_; }
    void ResetMenuIds() { nextId_ = 0; }
    int NextMenuId() { return nextId_++; }

private:
    DvdTitleList titles_;
    DvdAudioList audio_;
    DvdSubpictureList subpictures_;
    CComPtr<IDvdInfo2> info_;
    int nextId_ = 0;
};
