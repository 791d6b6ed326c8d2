/*
 * Runs the decoding of pictures over DXVA 1 or DXVA 2, chosen once in the constructor, and keeps
 * the results until they are shown. OpenFrame obtains a surface and begins the frame,
 * QueueExecuteBuffer fills and records driver buffers, FinishFrame submits them and ends the
 * frame, and StorePicture enters the result in m_store. The index of a store slot is also the
 * surface index. A slot becomes free once its picture has been displayed and is no longer a
 * reference, whichever happens last.
 */
#include "player/filters/video/dxva_codec_decoder.h"

#include <d3d9.h>
#include <evr.h>
#include <mfidl.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Each try is followed by a Sleep(1). A BeginFrame that stays pending sleeps 50 times inside and
// once outside per attempt, so 20 attempts make 1020 sleeps before it gives up.
constexpr int kPendingTries = 50;
constexpr int kBeginFrameTries = 20;

// Shifts the zero-based DXVA 2 buffer types to DXVA 1 numbers: 0 gives 1, 6 gives 7, 7 gives 16,
// and anything higher gives 17. The result therefore stays below the 18 types asked for in
// NegotiateDxva1Config.
DWORD Dxva1BufferType(DWORD t)
{
    if (t <= 6)
        return t + 1;
    return t == 7 ? 16 : 17;
}

}  // namespace

// The store gets at least one slot even for a size of zero or less. The decoder or accelerator
// passed in may be null; otherwise this object takes its own reference.
CDxvaCodecDecoder::CDxvaCodecDecoder(DxvaDecoderHost* host, Engine engine, int storeSize, const DxvaTarget& target)
    : m_host(host), m_engine(engine), m_store(size_t(std::max(storeSize, 1))), m_dxva2(target.dxva2)
{
    if (m_dxva2) {
        m_decoder = target.decoder;
        m_config2 = target.config;
        if (m_decoder)
            m_decoder->AddRef();
        return;
    }
    m_accel = target.accel;
    if (m_accel)
        m_accel->AddRef();
    // These values are the opening request that NegotiateDxva1Config sends to the accelerator.
    m_config1.guidConfigBitstreamEncryption = DXVA_NoEncrypt;
    m_config1.guidConfigMBcontrolEncryption = DXVA_NoEncrypt;
    m_config1.guidConfigResidDiffEncryption = DXVA_NoEncrypt;
    m_config1.bConfigBitstreamRaw = 2;
}

CDxvaCodecDecoder::~CDxvaCodecDecoder()
{
    CDxvaCodecDecoder::Flush();
    if (m_accel)
        m_accel->Release();
    if (m_decoder)
        m_decoder->Release();
}

void CDxvaCodecDecoder::SetDxva2Decoder(IDirectXVideoDecoder* decoder)
{
    // The new decoder is referenced before the old one is released, so passing the current decoder
    // again cannot destroy it. Null just clears the pointer.
    if (decoder)
        decoder->AddRef();
    if (m_decoder)
        m_decoder->Release();
    m_decoder = decoder;
}

HRESULT CDxvaCodecDecoder::ApplyCodecHeader(const BYTE*, size_t)
{
    return S_OK;
}

// size is both input and output: QueueExecuteBuffer describes to the driver whatever length it
// holds afterwards. This version copies the data unchanged, and on false nothing has been written.
bool CDxvaCodecDecoder::FillBitstreamBuffer(BYTE* dst, size_t capacity, const BYTE* src, size_t& size)
{
    if (size > capacity)
        return false;
    memcpy(dst, src, size);
    return true;
}

// This and the next five accessors read the configuration of the API in use, which spares callers
// the distinction.
UINT CDxvaCodecDecoder::ConfigBitstreamRaw() const
{
    return m_dxva2 ? m_config2.ConfigBitstreamRaw : m_config1.bConfigBitstreamRaw;
}
UINT CDxvaCodecDecoder::ConfigResidDiffHost() const
{
    return m_dxva2 ? m_config2.ConfigResidDiffHost : m_config1.bConfigResidDiffHost;
}
UINT CDxvaCodecDecoder::ConfigSpatialResid8() const
{
    return m_dxva2 ? m_config2.ConfigSpatialResid8 : m_config1.bConfigSpatialResid8;
}
UINT CDxvaCodecDecoder::ConfigHostInverseScan() const
{
    return m_dxva2 ? m_config2.ConfigHostInverseScan : m_config1.bConfigHostInverseScan;
}
UINT CDxvaCodecDecoder::ConfigResidDiffAccelerator() const
{
    return m_dxva2 ? m_config2.ConfigResidDiffAccelerator : m_config1.bConfigResidDiffAccelerator;
}
UINT CDxvaCodecDecoder::ConfigIntraResidUnsigned() const
{
    return m_dxva2 ? m_config2.ConfigIntraResidUnsigned : m_config1.bConfigIntraResidUnsigned;
}

// Works in two steps: a probe returns the settings the accelerator offers, and a lock query then
// commits to exactly those. Buffer sizes are asked for even if the configuration failed, but its
// error is the one returned.
HRESULT CDxvaCodecDecoder::NegotiateDxva1Config(const GUID& mode, const AMVAUncompDataInfo& uncomp)
{
    if (!m_accel)
        return E_UNEXPECTED;
    DXVA_ConfigPictureDecode query = m_config1;
    query.dwFunction = kDxva1ProbeQuery;
    DXVA_ConfigPictureDecode reply = {};
    HRESULT hr = m_accel->Execute(kDxva1ProbeQuery, &query, sizeof(query), &reply, sizeof(reply), 0, nullptr);
    if (SUCCEEDED(hr)) {
        m_config1.guidConfigBitstreamEncryption = reply.guidConfigBitstreamEncryption;
        m_config1.guidConfigMBcontrolEncryption = reply.guidConfigMBcontrolEncryption;
        m_config1.guidConfigResidDiffEncryption = reply.guidConfigResidDiffEncryption;
        // Copies the twelve one-byte settings that start at bConfigBitstreamRaw; dwFunction and
        // the reserved tail are left alone.
        memcpy(&m_config1.bConfigBitstreamRaw, &reply.bConfigBitstreamRaw, 12);
        DXVA_ConfigPictureDecode lock = m_config1;
        lock.dwFunction = kDxva1LockQuery;
        hr = m_accel->Execute(kDxva1LockQuery, &lock, sizeof(lock), &reply, sizeof(reply), 0, nullptr);
    }
    DWORD types = 18;
    // A type the accelerator does not report keeps a size of zero, so QueueExecuteBuffer finds no
    // room for data of that type.
    memset(m_compBuffers, 0, sizeof(m_compBuffers));
    const HRESULT info = m_accel->GetCompBufferInfo(&mode, &uncomp, &types, m_compBuffers);
    return FAILED(hr) ? hr : info;
}

// A released sample may go back to a decommitted allocator, whose Free flushes
// the store again from inside that Release: every reference is taken out of
// the store before it is released, so the nested flush finds it gone.
void CDxvaCodecDecoder::Flush()
{
    for (PictureStoreEntry& e : m_store) {
        IMediaSample* sample = e.sample;
        e = PictureStoreEntry();
        if (sample)
            sample->Release();
    }
    m_picturesInStore = 0;
    m_waitForKeyFrame = true;
    m_pendingField = -1;
    if (IMediaSample* pending = m_pendingFieldSample) {
        m_pendingFieldSample = nullptr;
        pending->Release();
    }
    // The entries have just gone back to their initial age, so numbering can start again.
    m_nextAge = 1;
}

// Returns the undisplayed picture with the lowest start time, or -1 while no more than
// m_maxWaiting slots are occupied. Displayed pictures still held as references count towards that
// number. With equal start times the lower slot wins.
int CDxvaCodecDecoder::FindEarliestPicture()
{
    if (m_picturesInStore <= m_maxWaiting)
        return -1;
    int best = -1;
    for (int i = 0; i < int(m_store.size()); i++) {
        const PictureStoreEntry& e = m_store[size_t(i)];
        if (e.inUse && !e.displayed && (best < 0 || e.start < m_store[size_t(best)].start))
            best = i;
    }
    return best;
}

// On success the caller owns one reference to sample, if there is one, and gives it up through
// DropSurface or StorePicture. S_FALSE means that the surface of a waiting first field is handed
// out again for the second field.
HRESULT CDxvaCodecDecoder::GetFreeSurface(REFERENCE_TIME start, REFERENCE_TIME stop, int& index, IMediaSample*& sample)
{
    sample = nullptr;
    if (m_pendingField >= 0) {
        index = m_pendingField;
        sample = m_pendingFieldSample;
        if (sample)  // DXVA 1 surfaces come without one
            sample->AddRef();
        return S_FALSE;
    }
    if (!m_dxva2) {
        int best = -1;
        // Ages rise with each released slot, so the lowest one was freed longest ago: of free
        // slots aged 7 and 4, the second is taken.
        for (int i = 0; i < int(m_store.size()); i++)
            if (!m_store[size_t(i)].inUse && (best < 0 || m_store[size_t(i)].age < m_store[size_t(best)].age))
                best = i;
        // With every slot occupied the store is emptied and this picture fails; a later call then
        // finds free slots.
        if (best < 0) {
            Flush();
            return E_UNEXPECTED;
        }
        index = best;
        return S_OK;
    }
    HRESULT hr = m_host->GetSurfaceSample(&sample);
    if (FAILED(hr) || !sample)
        return FAILED(hr) ? hr : E_UNEXPECTED;
    sample->SetTime(&start, &stop);
    sample->SetMediaTime(nullptr, nullptr);
    // Slot 0 is used if the sample cannot tell its surface index.
    index = 0;
    IDxvaSurfaceIndex* si = nullptr;
    if (SUCCEEDED(sample->QueryInterface(__uuidof(IDxvaSurfaceIndex), reinterpret_cast<void**>(&si)))) {
        index = si->GetSurfaceIndex();
        si->Release();
    }
    if (index < 0 || index >= int(m_store.size())) {
        // A surface the store has no slot for cannot be kept for reference.
        sample->Release();
        sample = nullptr;
        return E_UNEXPECTED;
    }
    return S_OK;
}

void CDxvaCodecDecoder::DropSurface(IMediaSample* sample)
{
    if (sample)
        sample->Release();  // the reference GetFreeSurface handed out
}

// Keeps the S_FALSE of GetFreeSurface on success, so the caller can still recognise a second
// field. After a failed BeginFrame the sample is already released and set to null.
HRESULT CDxvaCodecDecoder::OpenFrame(REFERENCE_TIME start, REFERENCE_TIME stop, int& index, IMediaSample*& sample)
{
    HRESULT hr = GetFreeSurface(start, stop, index, sample);
    if (SUCCEEDED(hr)) {
        const HRESULT begun = BeginFrame(index, sample);
        if (FAILED(begun)) {
            DropSurface(sample);
            sample = nullptr;
            hr = begun;
        }
    }
    return hr;
}

// Takes the result of queueing the buffers as hr. EndFrame is called even after an error, because
// the frame has been begun, and the first error is the one returned. On failure the sample
// reference is gone and the caller must not use it again.
HRESULT CDxvaCodecDecoder::FinishFrame(int index, IMediaSample* sample, HRESULT hr)
{
    if (SUCCEEDED(hr))
        hr = Execute();
    const HRESULT end = EndFrame(index);
    if (SUCCEEDED(hr))
        hr = end;
    if (FAILED(hr))
        DropSurface(sample);
    return hr;
}

HRESULT CDxvaCodecDecoder::BeginFrame(int index, IMediaSample* sample)
{
    HRESULT hr = E_FAIL;
    for (int attempt = 0; attempt < kBeginFrameTries; attempt++) {
        if (!m_dxva2) {
            DWORD surface = DWORD(index);
            AMVABeginFrameInfo info = {DWORD(index), &surface, sizeof(surface), nullptr, 0};
            hr = m_accel->BeginFrame(&info);
            for (int i = 0; i < kPendingTries && hr == E_PENDING; i++) {
                Sleep(1);
                hr = m_accel->BeginFrame(&info);
            }
            if (SUCCEEDED(hr)) {
                // Waits for earlier rendering to settle. The status only controls the waiting: the
                // frame counts as begun even if it stays pending or reports an error.
                HRESULT status = m_accel->QueryRenderStatus(0xFFFFFFFF, 0, 0);
                for (int i = 0; i < kPendingTries && status == E_PENDING; i++) {
                    Sleep(1);
                    status = m_accel->QueryRenderStatus(0xFFFFFFFF, 0, 0);
                }
            }
        } else {
            // Returns at once, as retrying cannot supply a missing decoder or sample.
            if (!m_decoder || !sample)
                return E_UNEXPECTED;
            IMFGetService* service = nullptr;
            IDirect3DSurface9* surface = nullptr;
            hr = sample->QueryInterface(IID_IMFGetService, reinterpret_cast<void**>(&service));
            if (SUCCEEDED(hr)) {
                hr = service->GetService(MR_BUFFER_SERVICE, __uuidof(IDirect3DSurface9),
                                         reinterpret_cast<void**>(&surface));
                service->Release();
            }
            if (SUCCEEDED(hr)) {
                hr = m_decoder->BeginFrame(surface, nullptr);
                for (int i = 0; i < kPendingTries && hr == E_PENDING; i++) {
                    Sleep(1);
                    hr = m_decoder->BeginFrame(surface, nullptr);
                }
                // The sample keeps its own reference to the surface, so this one is needed only
                // for the call.
                surface->Release();
            }
        }
        if (SUCCEEDED(hr))
            return hr;
        Sleep(1);
    }
    return hr;
}

// Copies one buffer to the driver and records it for the next Execute. A buffer that is too small
// gives E_FAIL on DXVA 1, but on DXVA 2 it gives S_OK with *written set to 0, so callers there
// have to look at written. If GetBuffer itself fails, written is not touched.
HRESULT CDxvaCodecDecoder::QueueExecuteBuffer(DWORD type, size_t size, const void* data, size_t* written)
{
    const DWORD mbs =
        (type == kDxvaPictureParameters || type == kDxvaInverseQuantMatrix) ? 0 : DWORD(MacroblockCount());
    const BYTE* src = static_cast<const BYTE*>(data);
    if (!m_dxva2) {
        const DWORD t1 = Dxva1BufferType(type);
        void* dst = nullptr;
        LONG stride = 0;
        HRESULT hr = m_accel->GetBuffer(t1, 0, FALSE, &dst, &stride);
        if (FAILED(hr))
            return hr;
        // The renderer's buffers are as large as it reported for the type.
        const size_t capacity = t1 < 18 ? m_compBuffers[t1].dwBytesToAllocate : 0;
        // FillBitstreamBuffer may change n; for other types it remains the size passed in.
        size_t n = size;
        const bool fits =
            dst && (type == kDxvaBitstream ? FillBitstreamBuffer(static_cast<BYTE*>(dst), capacity, src, n)
                                           : size <= capacity);
        if (!fits) {
            // Execute releases only recorded buffers, and this one is not recorded, so it is
            // returned here.
            m_accel->ReleaseBuffer(t1, 0);
            return E_FAIL;
        }
        // Bitstream data was already copied by FillBitstreamBuffer during the size check.
        if (type != kDxvaBitstream)
            memcpy(dst, src, size);
        m_bufferInfo1.push_back({t1, 0, 0, DWORD(n)});
        DXVA_BufferDescription d = {};
        d.dwTypeIndex = t1;
        d.dwDataSize = DWORD(n);
        d.dwNumMBsInBuffer = mbs;
        m_bufferDesc1.push_back(d);
        if (written)
            *written = n;
        return S_OK;
    }
    void* dst = nullptr;
    UINT capacity = 0;
    HRESULT hr = m_decoder->GetBuffer(type, &dst, &capacity);
    if (FAILED(hr))
        return hr;
    size_t n = size;
    bool fits = dst && capacity >= size;
    if (fits) {
        if (type == kDxvaBitstream)
            fits = FillBitstreamBuffer(static_cast<BYTE*>(dst), capacity, src, n);
        else
            memcpy(dst, src, size);
    }
    if (fits) {
        DXVA2_DecodeBufferDesc d = {};
        d.CompressedBufferType = type;
        d.DataSize = UINT(n);
        d.NumMBsInBuffer = mbs;
        m_bufferDesc2.push_back(d);
    } else {
        // Not written and not described: the driver's buffer is too small.
        m_decoder->ReleaseBuffer(type);
    }
    if (written)
        *written = fits ? n : 0;
    return S_OK;
}

HRESULT CDxvaCodecDecoder::Execute()
{
    HRESULT hr;
    if (!m_dxva2) {
        DWORD result = 0;
        hr = m_accel->Execute(0x01000000, m_bufferDesc1.data(),
                              DWORD(m_bufferDesc1.size() * sizeof(DXVA_BufferDescription)), &result, sizeof(result),
                              DWORD(m_bufferInfo1.size()), m_bufferInfo1.data());
        // DXVA 1 buffers are named in the call above and go back only after it. The lists are
        // cleared whatever the result, so the next frame starts empty.
        for (const AMVABUFFERINFO& b : m_bufferInfo1)
            m_accel->ReleaseBuffer(b.dwTypeIndex, b.dwBufferIndex);
        m_bufferInfo1.clear();
        m_bufferDesc1.clear();
        return hr;
    }
    // DXVA 2 wants the reverse order: buffers must be released before Execute is called.
    for (const DXVA2_DecodeBufferDesc& d : m_bufferDesc2)
        m_decoder->ReleaseBuffer(d.CompressedBufferType);
    DXVA2_DecodeExecuteParams params = {UINT(m_bufferDesc2.size()), m_bufferDesc2.data(), nullptr};
    hr = m_decoder->Execute(&params);
    m_bufferDesc2.clear();
    return hr;
}

HRESULT CDxvaCodecDecoder::EndFrame(int index)
{
    if (!m_dxva2) {
        DWORD surface = DWORD(index);
        AMVAEndFrameInfo info = {sizeof(surface), &surface};
        return m_accel->EndFrame(&info);
    }
    // The DXVA 2 decoder knows its target from BeginFrame, so index is not needed.
    return m_decoder->EndFrame(nullptr);
}

// Takes over the caller's sample reference. A first field is only parked and gives false; the
// frame or second field that completes the picture gives true and raises the picture count. For a
// pair on slot 3, the first call sets m_pendingField to 3, GetFreeSurface returns slot 3 again,
// and the second call fills the entry.
bool CDxvaCodecDecoder::StorePicture(int index, IMediaSample* sample, bool reference, REFERENCE_TIME start,
                                     REFERENCE_TIME stop, bool isField, int structure, int codingType,
                                     int64_t codecValue)
{
    PictureStoreEntry& e = m_store[size_t(index)];
    if (isField && m_pendingField < 0) {
        m_pendingField = index;
        m_pendingFieldSample = sample;
        e.start = start;
        e.stop = stop;
        e.structure = structure;
        e.codecValue = codecValue;
        return false;
    }
    const bool secondField = m_pendingField == index;
    if (e.sample && e.sample != sample)
        e.sample->Release();
    e.reference = reference;
    e.inUse = true;
    e.displayed = false;
    e.sample = sample;
    e.codingType = codingType;
    // A second field keeps the times, structure and codec value recorded with the first.
    if (!secondField) {
        e.start = start;
        e.stop = stop;
        e.structure = structure;
        e.codecValue = codecValue;
    } else if (m_pendingFieldSample) {
        m_pendingFieldSample->Release();  // the entry holds the sample now
    }
    m_pendingField = -1;
    m_pendingFieldSample = nullptr;
    // Counted once per picture, not per field; ReleasePictureSlot takes it back.
    m_picturesInStore++;
    return true;
}

// Completes a first field whose partner did not come, as a picture of its own. False means that no
// field was waiting.
bool CDxvaCodecDecoder::StorePendingField(bool reference, int codingType)
{
    if (m_pendingField < 0)
        return false;
    const PictureStoreEntry& e = m_store[size_t(m_pendingField)];
    // StorePicture releases the pending reference and keeps the one passed in, so two are needed.
    if (m_pendingFieldSample)
        m_pendingFieldSample->AddRef();  // the store's own reference
    return StorePicture(m_pendingField, m_pendingFieldSample, reference, e.start, e.stop, false, e.structure,
                        codingType, e.codecValue);
}

// Sends one stored picture to the display and marks it shown. DXVA 1 gets an output sample from
// the host and lets the accelerator fill it, whereas DXVA 2 delivers the stored sample itself. A
// picture with a negative start time is not sent, but its slot is still retired as if it had been.
HRESULT CDxvaCodecDecoder::ShowEntry(int index)
{
    PictureStoreEntry& e = m_store[size_t(index)];
    HRESULT hr = S_OK;
    if (e.start >= 0) {
        IMediaSample* out = nullptr;
        if (!m_dxva2) {
            hr = m_host->GetDisplaySample(e.start, e.stop, &out);
        } else if (e.sample) {
            out = e.sample;
            out->AddRef();
            out->SetTime(&e.start, &e.stop);
        }
        if (SUCCEEDED(hr) && out) {
            // Structure 3 with coding type 2 gives 0x08 + 0x10 = 0x18. Only the low seven bits of
            // the sample's flags are replaced below.
            DWORD flags = e.structure == 3 ? 0x08 : e.structure == 1 ? 0x04 : 0;
            if (e.codingType == 2 || e.codingType == 6)
                flags |= 0x10;
            else if (e.codingType != 1 && e.codingType != 5)
                flags |= 0x20;
            IMediaSample2* s2 = nullptr;
            if (SUCCEEDED(out->QueryInterface(IID_IMediaSample2, reinterpret_cast<void**>(&s2)))) {
                AM_SAMPLE2_PROPERTIES props = {};
                if (SUCCEEDED(s2->GetProperties(sizeof(props), reinterpret_cast<BYTE*>(&props)))) {
                    props.dwTypeSpecificFlags = (props.dwTypeSpecificFlags & ~0x7Fu) | flags;
                    s2->SetProperties(sizeof(props), reinterpret_cast<const BYTE*>(&props));
                }
                s2->Release();
            }
            hr = !m_dxva2 ? m_accel->DisplayFrame(DWORD(index), out) : m_host->Deliver(out);
            out->Release();
        }
    }
    // Marked even if delivery failed, so that the same picture is not chosen again. A reference
    // picture keeps its slot until ReleaseReference.
    e.displayed = true;
    if (!e.reference)
        ReleasePictureSlot(index);
    return hr;
}

HRESULT CDxvaCodecDecoder::PresentNextPicture()
{
    const int index = FindEarliestPicture();
    return index < 0 ? S_OK : ShowEntry(index);
}

HRESULT CDxvaCodecDecoder::Drain()
{
    const int saved = m_maxWaiting;
    // The limit of -1 lets even the last picture out, since FindEarliestPicture wants the count to
    // exceed it. The old limit comes back below on errors too.
    m_maxWaiting = -1;
    HRESULT hr = S_OK;
    // Each round marks one picture as displayed, so one round per slot is enough.
    for (size_t guard = 0; guard < m_store.size(); guard++) {
        const int index = NextToDrain();
        if (index < 0)
            break;
        hr = ShowEntry(index);
        if (FAILED(hr))
            break;
    }
    m_maxWaiting = saved;
    return hr;
}

void CDxvaCodecDecoder::AdvanceReferences(int surface)
{
    // With older 2, newer 5 and surface 7, slot 2 loses its reference mark and the pair becomes 5
    // and 7.
    ReleaseReference(m_olderRef);
    m_olderRef = m_newerRef;
    m_newerRef = WORD(surface);
}

void CDxvaCodecDecoder::DropReferences()
{
    ReleaseReference(m_olderRef);
    ReleaseReference(m_newerRef);
    // 0xFFFF stands for no reference; ReleaseReference ignores it as an index beyond the store.
    m_olderRef = m_newerRef = 0xFFFF;
}

void CDxvaCodecDecoder::SetBlockConstants(DXVA_PictureParameters& pp)
{
    // Fields ending in Minus1 hold the size less one: 16x16 macroblocks, 8x8 blocks and 8 bits per
    // sample. Chroma format 1 is 4:2:0.
    pp.bMacroblockWidthMinus1 = 15;
    pp.bMacroblockHeightMinus1 = 15;
    pp.bBlockWidthMinus1 = 7;
    pp.bBlockHeightMinus1 = 7;
    pp.bBPPminus1 = 7;
    pp.bChromaFormat = 1;
}

int CDxvaCodecDecoder::NextToDrain()
{
    return CDxvaCodecDecoder::FindEarliestPicture();
}

void CDxvaCodecDecoder::ReleaseReference(int index)
{
    if (index < 0 || index >= int(m_store.size()))
        return;
    PictureStoreEntry& e = m_store[size_t(index)];
    e.reference = false;
    // A picture not shown yet keeps its slot; ShowEntry frees it later, as the reference mark is
    // now gone.
    if (e.inUse && e.displayed)
        ReleasePictureSlot(index);
}

void CDxvaCodecDecoder::ReleasePictureSlot(int index)
{
    PictureStoreEntry& e = m_store[size_t(index)];
    // A second release of the same slot must not lower the count again.
    if (!e.inUse)
        return;
    e.age = m_nextAge++;
    e.inUse = false;
    e.displayed = false;
    e.reference = false;
    e.codecValue = -1;
    m_picturesInStore--;
    // Releasing the sample comes last because it can lead to a nested Flush, which sets the count
    // to zero. Lowering the count after that would make it negative.
    if (IMediaSample* sample = e.sample) {
        e.sample = nullptr;
        sample->Release();
    }
}
