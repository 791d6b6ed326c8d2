/*
 * Plays a fixed list of PCM blocks through DirectShow, one block per media sample, so a test
 * decides the bytes, timestamps and discontinuity flags that reach the next filter. Create builds
 * the filter with its single output pin. On each start the base class's worker thread calls
 * OnThreadStartPlay, then FillBuffer until the list runs out. The pin reads type, blocks and rate
 * from its filter and itself holds just the position and running time.
 */
#include "player/filters/audio/testing/pcm_source.h"

#include <algorithm>
#include <cstring>

namespace vaz::filters::testing {

static const CLSID CLSID_TestPcmSource = {0x3b1e7e10, 0x5d4c, 0x4a51, {0x9a, 0x7e, 0x21, 0x6c, 0x0f, 0x33, 0x5e, 0x90}};

CMediaType MakeWaveType(WORD tag, int channels, int rate, int bits, DWORD channelMask)
{
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Audio);
    mt.SetFormatType(&FORMAT_WaveFormatEx);
    WAVEFORMATEXTENSIBLE ex = {};
    ex.Format.wFormatTag = tag;
    ex.Format.nChannels = static_cast<WORD>(channels);
    ex.Format.nSamplesPerSec = rate;
    ex.Format.wBitsPerSample = static_cast<WORD>(bits);
    ex.Format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    ex.Format.nAvgBytesPerSec = ex.Format.nBlockAlign * rate;
    GUID subtype = tag == 3 ? MEDIASUBTYPE_IEEE_FLOAT : MEDIASUBTYPE_PCM;
    if (channelMask || channels > 2) {
        ex.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
        // The extensible struct is 22 bytes longer than WAVEFORMATEX.
        ex.Format.cbSize = 22;
        ex.Samples.wValidBitsPerSample = static_cast<WORD>(bits);
        // Without a mask the lowest speaker bits are set, one per channel: 6 channels give (1 <<
        // 6) - 1 = 0x3F.
        ex.dwChannelMask = channelMask ? channelMask : (1u << channels) - 1;
        ex.SubFormat = subtype;
        mt.SetFormat(reinterpret_cast<BYTE*>(&ex), sizeof(ex));
    } else {
        mt.SetFormat(reinterpret_cast<BYTE*>(&ex.Format), sizeof(WAVEFORMATEX));
    }
    mt.SetSubtype(&subtype);
    mt.SetSampleSize(ex.Format.nBlockAlign);
    return mt;
}

class PcmSource::Stream : public CSourceStream {
public:
    Stream(PcmSource* filter, HRESULT* phr) : CSourceStream(NAME("PCM stream"), phr, filter, L"PCM"), m_owner(filter) {}

    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override
    {
        if (iPosition < 0)
            return E_INVALIDARG;
        if (iPosition > 0)
            return VFW_S_NO_MORE_ITEMS;
        *pmt = m_owner->m_type;
        return S_OK;
    }
    HRESULT CheckMediaType(const CMediaType* pmt) override { return *pmt == m_owner->m_type ? S_OK : S_FALSE; }

    HRESULT DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override
    {
        // FillBuffer copies a whole block without checking the buffer's size, so each buffer must
        // hold the largest block; an allocator that grants less fails the connection.
        long biggest = 1024;
        for (const PcmBlock& b : m_owner->m_blocks)
            biggest = std::max<long>(biggest, static_cast<long>(b.bytes.size()));
        request->cBuffers = std::max<long>(request->cBuffers, 4);
        request->cbBuffer = std::max(request->cbBuffer, biggest);
        ALLOCATOR_PROPERTIES actual;
        HRESULT hr = alloc->SetProperties(request, &actual);
        if (FAILED(hr))
            return hr;
        return actual.cbBuffer < biggest ? E_FAIL : S_OK;
    }

    HRESULT OnThreadStartPlay() override
    {
        // Rewinds, so a stopped graph that starts again plays the list from its first block.
        m_next = 0;
        m_time = 0;
        return DeliverNewSegment(0, MAXLONGLONG, m_owner->m_rate);
    }

    HRESULT FillBuffer(IMediaSample* sample) override
    {
        // S_FALSE makes the base class send end of stream and stop asking for samples.
        if (m_next >= m_owner->m_blocks.size())
            return S_FALSE;
        const PcmBlock& b = m_owner->m_blocks[m_next++];
        BYTE* p = nullptr;
        sample->GetPointer(&p);
        memcpy(p, b.bytes.data(), b.bytes.size());
        sample->SetActualDataLength(static_cast<long>(b.bytes.size()));
        const auto* wf = reinterpret_cast<const WAVEFORMATEX*>(m_owner->m_type.pbFormat);
        // Whole frames in 100 ns units, rounded down: 4096 bytes of 16-bit stereo are 1024 frames,
        // at 48000 Hz 213333 units.
        const REFERENCE_TIME dur =
            static_cast<REFERENCE_TIME>(b.bytes.size() / wf->nBlockAlign) * 10000000 / wf->nSamplesPerSec;
        REFERENCE_TIME start = m_time, stop = m_time + dur;
        // The time moves on for untimed blocks too, so a later timed block still starts where it
        // belongs.
        m_time = stop;
        sample->SetTime(b.timed ? &start : nullptr, b.timed ? &stop : nullptr);
        sample->SetSyncPoint(TRUE);
        sample->SetDiscontinuity(b.discontinuity);
        return S_OK;
    }

private:
    PcmSource* m_owner;
    size_t m_next = 0;
    REFERENCE_TIME m_time = 0;
};

PcmSource::PcmSource(const CMediaType& type, std::vector<PcmBlock> blocks, double segmentRate)
    : CSource(NAME("PCM source"), nullptr, CLSID_TestPcmSource), m_type(type), m_blocks(std::move(blocks)),
      m_rate(segmentRate)
{
    HRESULT hr = S_OK;
    new Stream(this, &hr);  // the pin adds itself to the filter
}

PcmSource* PcmSource::Create(const CMediaType& type, std::vector<PcmBlock> blocks, double segmentRate)
{
    auto* s = new PcmSource(type, std::move(blocks), segmentRate);
    // A new filter starts with a count of zero; this reference belongs to the caller, who can hand
    // it to Adopt.
    s->AddRef();
    return s;
}

std::vector<BYTE> Pcm16(const std::vector<int16_t>& samples)
{
    std::vector<BYTE> out(samples.size() * 2);
    memcpy(out.data(), samples.data(), out.size());
    return out;
}

std::vector<int16_t> ToPcm16(const std::vector<BYTE>& bytes)
{
    // An odd last byte is dropped: 5 bytes give 2 samples.
    std::vector<int16_t> out(bytes.size() / 2);
    memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

}  // namespace vaz::filters::testing
