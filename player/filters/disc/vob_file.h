#pragma once
// The VOB files of one DVD video title set as one run of 2048-byte sectors:
// the title's files concatenated, the menu VOB in front skipped by an offset,
// positions counted in sectors from the start of the title.
#include <string>
#include <vector>

#include "platform/mfc/afxfile.h"

// A file whose Close does nothing while no file is open.
class CLBAFile : public CFile {
public:
    void Close() override;
    bool IsOpen() const { return m_hFile != hFileNull; }
};

class CVobFile {
public:
    static constexpr int kSector = 2048;

    CVobFile() = default;
    ~CVobFile() { Close(); }
    CVobFile(const CVobFile&) = delete;
    CVobFile& operator=(const CVobFile&) = delete;

    // From VTS_nn_0.IFO: finds VTS_nn_0.VOB .. VTS_nn_99.VOB and opens them.
    bool OpenIfo(const std::wstring& ifoPath, std::vector<std::wstring>* list = nullptr);
    bool OpenVobList(const std::vector<std::wstring>& list, LONGLONG offset);
    void Close();

    LONGLONG GetLength() const { return m_total - m_offset; }
    LONGLONG GetPosition() const { return m_pos - m_offset; }
    // Clamped to the title; the new GetPosition.
    LONGLONG Seek(LONGLONG sector);
    // One whole sector into buffer (kSector bytes).
    bool Read(BYTE* buffer);

private:
    struct Entry {
        std::wstring path;
        LONGLONG sectors;
    };
    bool OpenEntry(int index);

    std::vector<Entry> m_files;
    LONGLONG m_total = 0;
    LONGLONG m_offset = 0;
    LONGLONG m_pos = 0;
    int m_current = -1;
    CLBAFile m_file;
};
