/*
 * Builds Ogg test streams in memory. The packet functions return the bytes of one packet;
 * Writer::Page cuts packets into lacing values and a body, and RawPage puts the header and
 * checksum round them and appends the page to Writer::bytes. Serial, sequence, granule and flags
 * are written as given, so a test keeps them consistent itself. Numbers go out in memory order,
 * which on Windows is the little-endian order Ogg needs.
 */
#include "splitters/ogg/testing/ogg_writer.h"

#include <cstring>

namespace oggtest {
namespace {

// Ogg's CRC-32 takes the highest bit first, starts at zero and has no final inversion, so the
// common reflected CRC-32 gives other values. The table is filled on the first call.
uint32_t Crc(const BYTE* p, size_t n)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; k++)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            table[i] = r;
        }
        ready = true;
    }
    uint32_t crc = 0;
    for (size_t i = 0; i < n; i++)
        crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
    return crc;
}

// The argument's type sets the width of the field, which is why constants are cast at the calls:
// uint32_t(0) writes four bytes.
template <class T>
void Put(Bytes& b, T v)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&v);
    b.insert(b.end(), p, p + sizeof(T));
}

}  // namespace

void Writer::RawPage(uint32_t serial, uint32_t sequence, int64_t granule, BYTE flags, const Bytes& lacing,
                     const Bytes& body)
{
    Bytes page = {'O', 'g', 'g', 'S', 0, flags};
    Put(page, granule);
    Put(page, serial);
    Put(page, sequence);
    // The checksum is computed with its own field at zero and then stored over it, at offset 22: 6
    // bytes of start, then 8 + 4 + 4.
    Put(page, uint32_t(0));
    page.push_back(BYTE(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    page.insert(page.end(), body.begin(), body.end());
    const uint32_t crc = Crc(page.data(), page.size());
    memcpy(page.data() + 22, &crc, 4);
    bytes.insert(bytes.end(), page.begin(), page.end());
}

void Writer::Page(const PageSpec& plan)
{
    Bytes lacing, body;
    for (size_t i = 0; i < plan.packets.size(); i++) {
        const Bytes& p = plan.packets[i];
        size_t left = p.size();
        // A packet ends at the first value below 255: 600 bytes give 255, 255, 90, and 510 bytes
        // give 255, 255, 0, where the zero marks the end.
        while (left >= 255) {
            lacing.push_back(255);
            left -= 255;
        }
        // An unfinished packet ends on a full segment: its remainder is left out.
        const bool open = plan.unfinished && i + 1 == plan.packets.size();
        if (!open)
            lacing.push_back(BYTE(left));
        body.insert(body.end(), p.begin(), p.end() - (open ? left : 0));
    }
    RawPage(plan.serial, plan.sequence, plan.granule, plan.flags, lacing, body);
}

Bytes OgmIdentification(const OgmHeader& h)
{
    Bytes b = {1};
    char type[8] = {};
    memcpy(type, h.type.data(), std::min<size_t>(h.type.size(), 8));
    for (char c : type)
        b.push_back(BYTE(c));
    for (char c : h.subtype)
        b.push_back(BYTE(c));
    // The 56 bytes run from the type name to the last zero field; the leading packet type byte is
    // not counted.
    Put(b, int32_t(56 + h.extra.size()));
    Put(b, h.timeUnit);
    Put(b, h.samplesPerUnit);
    Put(b, h.defaultLength);
    Put(b, h.bufferSize);
    Put(b, h.bitsPerSample);
    Put(b, int16_t(0));
    if (h.type == "audio") {
        Put(b, h.channels);
        Put(b, h.blockAlign);
        Put(b, h.avgBytesPerSec);
    } else {
        Put(b, h.width);
        Put(b, h.height);
    }
    Put(b, int32_t(0));
    b.insert(b.end(), h.extra.begin(), h.extra.end());
    return b;
}

Bytes VorbisComments(const std::vector<std::string>& entries, const std::string& vendor)
{
    Bytes b = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    Put(b, uint32_t(vendor.size()));
    b.insert(b.end(), vendor.begin(), vendor.end());
    Put(b, uint32_t(entries.size()));
    for (const std::string& e : entries) {
        Put(b, uint32_t(e.size()));
        b.insert(b.end(), e.begin(), e.end());
    }
    b.push_back(1);
    return b;
}

Bytes OgmData(BYTE h, uint64_t duration, int lengthBytes, const Bytes& payload)
{
    Bytes b = {h};
    // Low byte first: 0x1234 in two bytes gives 34 12. The count is not checked against h, so the
    // caller keeps them in step.
    for (int i = 0; i < lengthBytes; i++)
        b.push_back(BYTE(duration >> (8 * i)));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes DirectShowIdentification(const GUID& major, const GUID& subtype, const GUID& formatType, const Bytes& format,
                               uint32_t declaredFormatSize)
{
    const char id[] = "Direct Show Samples embedded in Ogg";
    Bytes b = {1};
    for (int i = 0; i < 35; i++)
        b.push_back(BYTE(id[i]));
    // Zeros fill offsets 36 to 51; the media type starts at 52.
    b.resize(52, 0);
    auto guid = [&](const GUID& g) {
        const BYTE* p = reinterpret_cast<const BYTE*>(&g);
        b.insert(b.end(), p, p + 16);
    };
    guid(major);
    guid(subtype);
    Put(b, int32_t(1));  // fixed-size samples
    Put(b, int32_t(0));
    Put(b, uint32_t(1));
    guid(formatType);
    Put(b, uint32_t(0));  // interface pointer, 32-bit
    Put(b, declaredFormatSize);
    Put(b, uint32_t(0));  // format pointer, 32-bit
    b.insert(b.end(), format.begin(), format.end());
    return b;
}

std::vector<Bytes> Mp3Frames(const Bytes& file)
{
    static const int kRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kSampleRates[] = {44100, 48000, 32000, 0};
    std::vector<Bytes> frames;
    size_t i = 0;
    while (i + 4 <= file.size()) {
        const BYTE* h = file.data() + i;
        if (h[0] != 0xFF || (h[1] & 0xFE) != 0xFA) {  // MPEG-1 layer III only
            i++;
            continue;
        }
        const int rate = kRates[h[2] >> 4], sampleRate = kSampleRates[(h[2] >> 2) & 3];
        if (!rate || !sampleRate) {
            i++;
            continue;
        }
        // 64 kbit/s at 44.1 kHz gives 208 bytes, or 209 with the padding bit. Stepping by the
        // whole size keeps audio bytes from being taken for headers.
        const size_t size = size_t(144000 * rate / sampleRate + ((h[2] >> 1) & 1));
        if (i + size > file.size())
            break;
        frames.emplace_back(file.begin() + i, file.begin() + i + size);
        i += size;
    }
    return frames;
}

OgmHeader OgmAudio(const char (&tag)[5], int rate, int channels, int avgBytesPerSec)
{
    OgmHeader h;
    h.type = "audio";
    memcpy(h.subtype, tag, 4);
    // One unit is 10,000,000 x 100 ns, or one second, and holds rate samples, so granules count
    // samples.
    h.timeUnit = 10000000;
    h.samplesPerUnit = rate;
    h.bufferSize = 0;
    h.bitsPerSample = 0;
    h.channels = int16_t(channels);
    h.blockAlign = 1;
    h.avgBytesPerSec = avgBytesPerSec;
    return h;
}

}  // namespace oggtest
