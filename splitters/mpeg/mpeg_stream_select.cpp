// IAMStreamSelect of the MPEG splitter: every stream of the three lists,
// one pin per list moved between them.
#include "splitters/mpeg/mpeg_splitter.h"

#include <uuids.h>

#include "splitters/util/dshow_utils.h"
#include "framework/text/iso639.h"

// Streams are numbered in one run through all the groups, so an index is a position that shifts
// when an earlier list grows, not a lasting identity. LocateStream turns it into an entry and its
// group for both StreamInfo and StreamEnable. It takes no lock itself: its callers hold
// m_fileLock, check m_file, then hold m_streamLock, in that order, and use the returned pointer
// only under those locks because it points into the list. Enabling a stream renumbers the pin its
// group already has, then may move the other groups' pins to the same program.
const MpegStreamEntry* CMpegSplitterFilter::LocateStream(long index, int* group, bool* unreachable)
{
    *unreachable = false;
    if (index < 0)
        return nullptr;
    for (int g = 0; g < kGroupCount; g++) {
        const MpegStreamList& list = m_file->m_streams[g];
        // The index is reduced by each list passed over. With lists of 2 and 3 entries, index 3
        // becomes 1 and names the second entry of group 1. It is at least the list's size whenever
        // it is reduced, so it never turns negative.
        if (size_t(index) < list.size()) {
            auto it = list.begin();
            std::advance(it, index);
            *group = g;
            return &*it;
        }
        index -= long(list.size());
    }
    return nullptr;
}

HRESULT CMpegSplitterFilter::StreamCount(DWORD* count)
{
    CheckPointer(count, E_POINTER);
    *count = 0;
    // Held across the test of m_file and its use, so the file cannot be swapped in between by code
    // that takes the same lock. The count is already 0 if this fails.
    CAutoLock fileLock(&m_fileLock);
    if (!m_file)
        return E_FAIL;
    CAutoLock lock(&m_file->m_streamLock);
    for (const MpegStreamList& list : m_file->m_streams)
        *count += DWORD(list.size());
    return S_OK;
}

// Each output pointer may be null and is then skipped.
HRESULT CMpegSplitterFilter::StreamInfo(long index, AM_MEDIA_TYPE** mt, DWORD* flags, LCID* lcid, DWORD* group,
                                        WCHAR** name, IUnknown** object, IUnknown** unknown)
{
    CAutoLock fileLock(&m_fileLock);
    if (!m_file)
        return E_FAIL;
    CAutoLock lock(&m_file->m_streamLock);
    int g = 0;
    bool unreachable = false;
    const MpegStreamEntry* s = LocateStream(index, &g, &unreachable);
    if (unreachable)
        return E_UNEXPECTED;
    if (!s)
        return S_OK;
    const ClipStream* clip = m_clipInfo.FindClipStream(s->pid);
    if (mt)
        *mt = CreateMediaType(&s->mt);
    // A stream counts as enabled when an output pin carries its track number; no separate
    // selection state is kept here.
    if (flags)
        *flags = FindOutputPin(s->TrackNumber()) ? AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE : 0;
    // In the subpicture group, pid 1 or pesid 0 marks the entry that stands for no subpicture. It
    // gets its own locale value and a fixed name, and is not described from its media type.
    bool none = g == kSubpicGroup && (s->pid == 1 || s->pesid == 0);
    if (lcid)
        *lcid = none ? 0xFFFFFFFF : clip ? clip->lcid : 0;
    if (group)
        *group = DWORD(g);
    if (object)
        *object = nullptr;
    if (unknown)
        *unknown = nullptr;
    if (name) {
        CStringW text;
        if (none) {
            text = L"No SubPicture";
        } else {
            // The name falls back in steps: the full description, then group and stream type, then
            // the group alone. The ids at the end tell apart streams that would otherwise read the
            // same.
            DWORD type = m_file->StreamTypeOfPid(s->pid);
            LPCWSTR typeName = GetStreamTypeName(int(type));
            CStringW description = DescribeStream(s->mt, clip, type);
            if (!description.IsEmpty())
                text.Format(L"%s (0x%02x, 0x%02x)", description.GetString(), s->pesid, s->subid);
            else if (typeName)
                text.Format(L"%s - %s (0x%02x, 0x%02x)", StreamGroupName(g), typeName, s->pesid, s->subid);
            else
                text.Format(L"%s (0x%02x, 0x%02x)", StreamGroupName(g), s->pesid, s->subid);
        }
        // The terminator is counted in, so the copy below ends the string. The caller owns the
        // block and frees it with CoTaskMemFree.
        size_t bytes = (size_t(text.GetLength()) + 1) * sizeof(WCHAR);
        *name = static_cast<WCHAR*>(CoTaskMemAlloc(bytes));
        if (!*name)
            return E_OUTOFMEMORY;
        memcpy(*name, text.GetString(), bytes);
    }
    return S_OK;
}

HRESULT CMpegSplitterFilter::StreamEnable(long index, DWORD flags)
{
    // Switching everything off, which is flags of 0, is refused here too.
    if (!(flags & AMSTREAMSELECTENABLE_ENABLE))
        return E_NOTIMPL;
    CAutoLock fileLock(&m_fileLock);
    if (!m_file)
        return E_FAIL;
    CAutoLock lock(&m_file->m_streamLock);
    int g = 0;
    bool unreachable = false;
    const MpegStreamEntry* to = LocateStream(index, &g, &unreachable);
    if (unreachable)
        return E_UNEXPECTED;
    if (!to)
        return S_FALSE;
    // The group's pin is found through the first entry whose track number has one. A group without
    // a pin gives S_FALSE, as no pin is created here.
    const MpegStreamEntry* from = nullptr;
    for (const MpegStreamEntry& e : m_file->m_streams[g])
        if (!from && FindOutputPin(e.TrackNumber()))
            from = &e;
    if (!from)
        return S_FALSE;
    // Choosing the stream already on the pin skips the move but still lets the other pins follow
    // its program.
    if (from->TrackNumber() != to->TrackNumber()) {
        HRESULT hr = RenumberOutputPin(from->TrackNumber(), to->TrackNumber(), &to->mt);
        if (FAILED(hr))
            return hr;
    }
    TsProgram program;
    // The other pins stay where they are when the pid belongs to no program, for a disc clip, or
    // with m_graphicsSubtitles set.
    if (!m_file->CopyProgramOfPid(to->pid, program) || m_clipInfo.IsDiscClip() || m_file->m_graphicsSubtitles)
        return S_OK;
    // The other pins follow the program of the chosen stream.
    for (int other = 0; other < kGroupCount; other++) {
        if (other == g)
            continue;
        const MpegStreamList& list = m_file->m_streams[other];
        for (const MpegStreamEntry& pinned : list) {
            if (!FindOutputPin(pinned.TrackNumber()))
                continue;
            // The first stream of the program that is also in this list takes over the pin. If
            // there is none, the pin keeps its stream.
            for (const TsProgram::Stream& ps : program.streams) {
                const MpegStreamEntry* match = ps.pid ? list.Find(ps.pid) : nullptr;
                if (!match)
                    continue;
                if (match->TrackNumber() != pinned.TrackNumber())
                    RenumberOutputPin(pinned.TrackNumber(), match->TrackNumber(), &match->mt);
                break;
            }
            break;
        }
    }
    return S_OK;
}
