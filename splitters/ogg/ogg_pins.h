// Output pins of the Ogg splitter: one per logical stream. Each pin keeps the
// stream's comments, turns page segments into packets, times them from the
// granule positions and queues them for the demultiplexing loop.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "splitters/base/splitter_output_pin.h"
#include "splitters/ogg/ogg_file.h"

class OggPacket : public Packet {
public:
    bool IsKindOf(LONG typeId) const override { return typeId == ClassTypeId() || Packet::IsKindOf(typeId); }
    static LONG ClassTypeId();

    BOOL bSkip = FALSE;  // not delivered
};

using OggPacketPtr = std::unique_ptr<OggPacket>;

class COggOutPin : public CBaseSplitterOutputPin {
public:
    COggOutPin(LPCWSTR name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr);
    ~COggOutPin() override;

    virtual HRESULT ParsePacket(OggPacket* p, const BYTE* data, size_t length) = 0;
    virtual REFERENCE_TIME GranuleToTime(int64_t granule) = 0;

    HRESULT DeliverEndFlush() override;
    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    void ClearState(int32_t sequence);
    HRESULT ParsePage(const OggPage& page);
    OggPacketPtr TakePacket();
    void StoreComment(const BYTE* data, size_t length);
    CStringW LookupComment(LPCWSTR key) const;

protected:
    // A packet continued over pages grows to this at most (far above any real packet).
    static constexpr size_t kMaxPartialPacket = 16u << 20;
    std::vector<std::pair<CStringW, CStringW>> m_comments;  // keys upper case
    CCritSec m_packetLock;                                  // queue, partial packet, timing
    std::deque<OggPacketPtr> m_packets;
    OggPacketPtr m_partial;
    int32_t m_lastSequence = -1;
    REFERENCE_TIME m_runningTime = 0;
    bool m_skip = true;
};

class CVorbisOutPin : public COggOutPin {
public:
    // header: the identification packet's bytes after the type byte and "vorbis".
    CVorbisOutPin(const BYTE* header, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr);

    HRESULT ParsePacket(OggPacket* p, const BYTE* data, size_t length) override;
    REFERENCE_TIME GranuleToTime(int64_t granule) override;
    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    HRESULT ParseHeaderPage(const OggPage& page);
    size_t HeaderPacketCount() const { return m_headers.size(); }
    const std::vector<bool>& BlockFlags() const { return m_blockFlags; }

private:
    static constexpr size_t kMaxVorbisModes = 64;
    std::vector<OggPacketPtr> m_headers;
    uint32_t m_sampleRate = 0;
    int m_shortBlock = 0, m_longBlock = 0;
    int m_lastBlock = 0;
    std::vector<bool> m_blockFlags;  // one per mode
};

// The OGM stream header, the bytes after the packet type byte (little-endian).
struct OgmStreamHeader {
    char subtype[4] = {};
    int64_t timeUnit = 0;  // 100 ns per unit
    int64_t samplesPerUnit = 0;
    int32_t defaultLength = 0;
    int32_t bufferSize = 0;
    int16_t bitsPerSample = 0;
    int32_t width = 0, height = 0;  // video
    int16_t channels = 0, blockAlign = 0;
    int32_t avgBytesPerSec = 0;  // audio
    std::vector<BYTE> extra;

    // False when the header is shorter than its fixed fields.
    bool Parse(const BYTE* data, size_t length);
};

class COggStrmOutPin : public COggOutPin {
public:
    HRESULT ParsePacket(OggPacket* p, const BYTE* data, size_t length) override;
    REFERENCE_TIME GranuleToTime(int64_t granule) override;

protected:
    // header: the bytes after the packet type byte.
    COggStrmOutPin(const BYTE* header, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr);
    OgmStreamHeader m_header;
};

class COggVideoOutPin : public COggStrmOutPin {
public:
    COggVideoOutPin(const BYTE* header, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr);
};

class COggAudioOutPin : public COggStrmOutPin {
public:
    COggAudioOutPin(const BYTE* header, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr);
};

class COggSubOutPin : public COggStrmOutPin {
public:
    COggSubOutPin(const BYTE* header, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr);
};

// DirectShow samples carried in Ogg: the stream's own media type is stored
// in the identification packet in its 32-bit on-disk layout.
class COggDSOutPin : public COggOutPin {
public:
    // packet: the whole identification packet (page body).
    COggDSOutPin(const BYTE* packet, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr);

    HRESULT ParsePacket(OggPacket* p, const BYTE* data, size_t length) override;
    REFERENCE_TIME GranuleToTime(int64_t granule) override;
};

// The media type stored at this offset of a DirectShow-in-Ogg identification packet.
constexpr size_t kOggStoredTypeOffset = 52;
constexpr size_t kOggStoredTypeSize = 72;
// Reads the stored type field by field; false when it or its format block does not fit.
bool ReadStoredMediaType(const BYTE* packet, size_t length, CMediaType& mt);
