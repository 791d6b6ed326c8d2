// The connection of the Shoutcast source: the ICY request and response, the
// stream's first MP3 frame header, and reads with the in-band metadata blocks
// taken out.
#pragma once

#include "platform/mfcwin/afxsock.h"

#include "platform/atl/atlutil.h"
#include "platform/mfc/afxstr.h"

// Four bytes of an MP3 frame header, as the stream's format is learned from it.
struct IcyMp3Header {
    int version = 0;  // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    int layer = 0;
    int bitRate = 0;  // bits per second
    int sampleRate = 0;
    int channels = 0;
    int padding = 0;
    bool valid = false;
    int FrameLength() const;
};
IcyMp3Header ParseIcyMp3Header(const BYTE bytes[4]);

class CShoutcastSocket : public CSocket {
public:
    static constexpr int kMaxMetadata = 255 * 16;
    static constexpr int kSyncSpan = 5761;
    static constexpr ULONGLONG kHeaderWaitMs = 5000;  // for the 4 bytes of a frame header
    // The response header at most, and the part of a line kept.
    static constexpr size_t kMaxHeaderBytes = 8 * 1024;
    static constexpr size_t kMaxHeaderLine = 1024;

    // Peeking reads go straight to the socket; every other read ends at the
    // next metadata block, which is read and parsed on the way.
    int Receive(void* buf, int len, int flags = 0) override;

    // Probe, connect, request, response headers and synchronisation on the
    // first frame of the announced bit rate. On success `redirected` holds the
    // URL a 301/302 pointed to (else it stays empty) and `url` is updated.
    bool ConnectTo(CUrl& url, CStringW& redirected);

    int m_position = 0;
    int m_metaInterval = 0;
    int m_bitRate = 0;
    int m_sampleRate = -1;
    int m_channels = -1;
    CStringW m_title;
    CStringW m_url;

private:
    bool SendRequest(const CUrl& url, bool withAgent);
    // 1 success line seen, 0 headers ended without it, -1 the connection failed.
    int ReadResponse();
    bool Synchronise();
    bool ReceiveExact(void* buf, int len);
    void ReadMetadataBlock();
    void ParseMetadata(const char* text, int len);
    int Realign(BYTE* buf, int got, int title);

    char m_metadata[kMaxMetadata + 1] = {};
};
