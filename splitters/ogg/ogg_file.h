// Ogg page reader: finds pages by their capture pattern and reads the
// 27-byte header, the lacing table and the body. Checksums are not checked;
// damaged data between pages is skipped by resynchronising.
#pragma once

#include <cstdint>
#include <vector>

#include "splitters/base/splitter_file.h"

#pragma pack(push, 1)
struct OggPageHeader {
    char capture[4];
    BYTE version;
    BYTE flags;
    int64_t granule;
    uint32_t serial;
    uint32_t sequence;
    uint32_t checksum;
    BYTE segments;
};
#pragma pack(pop)
static_assert(sizeof(OggPageHeader) == 27, "the page header is read as one block");

constexpr BYTE kOggContinued = 0x01;
constexpr BYTE kOggFirstPage = 0x02;

struct OggPage {
    OggPageHeader header{};
    std::vector<BYTE> lacing;
    std::vector<BYTE> body;

    bool Continues() const { return (header.flags & kOggContinued) != 0; }
    bool First() const { return (header.flags & kOggFirstPage) != 0; }
};

class COggFile : public CBaseSplitterFile {
public:
    COggFile(IAsyncReader* reader, HRESULT* phr);

    // Positions the reader on the next "OggS". Without an abort event only the
    // next 65,536 positions are searched.
    BOOL Sync(HANDLE abort = nullptr);
    BOOL ReadPageHeader(OggPageHeader& header, HANDLE abort = nullptr);
    BOOL ReadPage(OggPage& page, bool readBody = true, HANDLE abort = nullptr);

    // Page headers read so far, to tell what a seek costs.
    uint64_t PageHeadersRead() const { return m_pageHeaders; }

private:
    uint64_t m_pageHeaders = 0;
};

// Header reader over a plain file handle, for the duration watcher: finds a
// page header within 65,536 bytes from the file's current position.
bool ReadOggPageHeaderFromHandle(HANDLE file, OggPageHeader& header);
