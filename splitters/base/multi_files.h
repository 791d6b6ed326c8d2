// The logical file behind the source readers: one file, or an ordered list
// of part files read as one continuous byte stream.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <vector>

#include "platform/mfc/afxobj.h"
#include "platform/mfc/afxstr.h"

struct PartListEntry {
    CStringW path;
    REFERENCE_TIME rtIn = 0;
    REFERENCE_TIME rtOut = 0;
};

// Raised inside CMultiFiles for a part index or position outside the stream.
struct MultiFilesError {
    HRESULT hr;
};

class CMultiFiles : public CObject {
    DECLARE_DYNAMIC(CMultiFiles)

public:
    CMultiFiles() = default;
    ~CMultiFiles() override;

    virtual BOOL OpenPath(LPCWSTR path);
    virtual BOOL OpenPartList(const std::vector<PartListEntry>& list);
    virtual LONGLONG SeekLogical(LONGLONG offset, DWORD origin);
    virtual LONGLONG GetTotalLength();
    virtual DWORD ReadBytes(void* buffer, DWORD count);
    virtual void CloseAll();

    HANDLE OpenHandle() const { return m_handle; }
    int OpenIndex() const { return m_openIndex; }
    const std::vector<CStringW>& Paths() const { return m_paths; }
    const std::vector<REFERENCE_TIME>& PartOffsets() const { return m_offsets; }

protected:
    REFERENCE_TIME* m_offsetSink = nullptr;

private:
    bool SelectPart(int n);
    void ResetParts();
    void CloseHandleOnly();

    std::vector<CStringW> m_paths;
    std::vector<LONGLONG> m_sizes;
    std::vector<REFERENCE_TIME> m_offsets;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    int m_openIndex = -1;
    LONGLONG m_totalLength = 0;
};
