// The driver side of one decoded stream: a codec decoder fills the DXVA
// structures of a picture and this base submits them through DXVA 1 (the
// renderer's IAMVideoAccelerator) or DXVA 2 (an IDirectXVideoDecoder), keeps
// the decoded surfaces in a picture store and shows them in display order.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <cstdint>
#include <vector>

#include "player/filters/video/dxva_types.h"

// What a codec decoder needs of the filter that owns it.
class DxvaDecoderHost {
public:
    virtual ~DxvaDecoderHost() = default;
    virtual REFERENCE_TIME AverageFrameDuration() = 0;
    virtual bool ReorderTimestamps() = 0;
    virtual bool StreamHasBFrames() = 0;
    // The input times of the filter's ring slot for the current toggle.
    virtual void RingTimes(REFERENCE_TIME& start, REFERENCE_TIME& stop) = 0;
    virtual UINT AdapterVendor() = 0;
    // What a sequence header or parameter set says of the stream: the sample
    // aspect ratio (0 terms when not given) and the reordering depth (-1 when
    // not given).
    virtual void OnSequenceHeader(int sarNum, int sarDen, int reorderDepth) {}
    // Width of the length prefixes of H.264 units, 0 for start codes.
    virtual int NalLengthSize() { return 0; }
    // DXVA 2: the next surface sample from the output allocator (the output
    // is renegotiated first when the picture size changed).
    virtual HRESULT GetSurfaceSample(IMediaSample** sample) = 0;
    // DXVA 1: a delivery buffer that carries the display call's times and flags.
    virtual HRESULT GetDisplaySample(REFERENCE_TIME start, REFERENCE_TIME stop, IMediaSample** sample) = 0;
    virtual HRESULT Deliver(IMediaSample* sample) = 0;
};

// The driver a codec decoder submits to: the renderer's accelerator (DXVA 1)
// or a DXVA 2 video decoder with its configuration.
struct DxvaTarget {
    IAMVideoAccelerator* accel = nullptr;
    IDirectXVideoDecoder* decoder = nullptr;
    DXVA2_ConfigPictureDecode config = {};
    bool dxva2 = false;

    static DxvaTarget Dxva1(IAMVideoAccelerator* accel)
    {
        DxvaTarget t;
        t.accel = accel;
        return t;
    }
    static DxvaTarget Dxva2(IDirectXVideoDecoder* decoder, const DXVA2_ConfigPictureDecode& config)
    {
        DxvaTarget t;
        t.decoder = decoder;
        t.config = config;
        t.dxva2 = true;
        return t;
    }
};

struct PictureStoreEntry {
    bool reference = false;
    bool inUse = false;
    bool displayed = false;
    IMediaSample* sample = nullptr;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    int structure = 3;
    int codingType = 0;
    int64_t codecValue = -1;
    int age = 0;
};

class CDxvaCodecDecoder {
public:
    enum Engine { kH264 = 0, kVc1 = 1, kMpeg2 = 4 };

    virtual ~CDxvaCodecDecoder();

    virtual HRESULT DecodeFrame(const BYTE* data, size_t size, REFERENCE_TIME start, REFERENCE_TIME stop) = 0;
    virtual HRESULT ApplyCodecHeader(const BYTE* data, size_t size);
    // Writes the bitstream of src into dst (capacity bytes); size is the source
    // size in and the written size out. False when it would not fit.
    virtual bool FillBitstreamBuffer(BYTE* dst, size_t capacity, const BYTE* src, size_t& size);
    virtual void Flush();
    virtual int FindEarliestPicture();
    // Macroblocks of the current picture, attached to every buffer but the
    // picture parameters and the matrices.
    virtual int MacroblockCount() const { return 0; }
    // Shows what is still waiting (end of stream).
    HRESULT Drain();
    // The picture Drain shows next.
    virtual int NextToDrain();

    Engine GetEngine() const { return m_engine; }
    int DxvaVersion() const { return m_dxva2 ? 1 : 0; }
    void SetDxva2Decoder(IDirectXVideoDecoder* decoder);  // swapped after an allocator rebuild
    const DXVA2_ConfigPictureDecode& Dxva2Config() const { return m_config2; }
    const DXVA_ConfigPictureDecode& Dxva1Config() const { return m_config1; }
    int PicturesInStore() const { return m_picturesInStore; }
    int MaxWaitingPictures() const { return m_maxWaiting; }
    const std::vector<PictureStoreEntry>& Store() const { return m_store; }
    // DXVA 1: probe and lock the configuration with the accelerator, then
    // read the compressed buffer sizes for the uncompressed format.
    HRESULT NegotiateDxva1Config(const GUID& mode, const AMVAUncompDataInfo& uncomp);

protected:
    CDxvaCodecDecoder(DxvaDecoderHost* host, Engine engine, int storeSize, const DxvaTarget& target);

    // Whether the configuration asks for these (either DXVA version).
    UINT ConfigBitstreamRaw() const;
    UINT ConfigResidDiffHost() const;
    UINT ConfigSpatialResid8() const;
    UINT ConfigHostInverseScan() const;
    UINT ConfigResidDiffAccelerator() const;
    UINT ConfigIntraResidUnsigned() const;

    HRESULT GetFreeSurface(REFERENCE_TIME start, REFERENCE_TIME stop, int& index, IMediaSample*& sample);
    HRESULT BeginFrame(int index, IMediaSample* sample);
    HRESULT QueueExecuteBuffer(DWORD type, size_t size, const void* data, size_t* written = nullptr);
    HRESULT Execute();
    HRESULT EndFrame(int index);
    // Takes over the sample reference; false when it only became the pending field.
    bool StorePicture(int index, IMediaSample* sample, bool reference, REFERENCE_TIME start, REFERENCE_TIME stop,
                      bool isField, int structure, int codingType, int64_t codecValue);
    HRESULT PresentNextPicture();
    void ReleaseReference(int index);
    void ReleasePictureSlot(int index);
    // Abandons a frame begun with GetFreeSurface.
    void DropSurface(IMediaSample* sample);
    // GetFreeSurface, then BeginFrame; nothing is held when either fails.
    HRESULT OpenFrame(REFERENCE_TIME start, REFERENCE_TIME stop, int& index, IMediaSample*& sample);
    // Ends a frame whose buffers were queued with result hr: Execute when they
    // all went in, then EndFrame; the sample is dropped when anything failed.
    HRESULT FinishFrame(int index, IMediaSample* sample, HRESULT hr);
    // Stores the pending first field as a picture of its own (its second
    // field never came); false when there is none.
    bool StorePendingField(bool reference, int codingType);
    // MPEG-2 and VC-1 keep two references: a new one retires the older.
    void AdvanceReferences(int surface);
    void DropReferences();
    // Macroblock and block sizes, 8 bits and 4:2:0 in the picture parameters of MPEG-2 and VC-1.
    static void SetBlockConstants(DXVA_PictureParameters& pp);

    DxvaDecoderHost* m_host;
    Engine m_engine;
    std::vector<PictureStoreEntry> m_store;
    int m_picturesInStore = 0;
    int m_maxWaiting = 3;
    int m_nextAge = 1;
    bool m_waitForKeyFrame = true;
    int m_pendingField = -1;
    IMediaSample* m_pendingFieldSample = nullptr;
    WORD m_olderRef = 0xFFFF;  // forward reference surface (0xFFFF none)
    WORD m_newerRef = 0xFFFF;  // backward reference surface

private:
    HRESULT ShowEntry(int index);

    bool m_dxva2;
    IAMVideoAccelerator* m_accel = nullptr;
    DXVA_ConfigPictureDecode m_config1 = {};
    AMVACompBufferInfo m_compBuffers[18] = {};
    std::vector<AMVABUFFERINFO> m_bufferInfo1;
    std::vector<DXVA_BufferDescription> m_bufferDesc1;
    IDirectXVideoDecoder* m_decoder = nullptr;
    DXVA2_ConfigPictureDecode m_config2 = {};
    std::vector<DXVA2_DecodeBufferDesc> m_bufferDesc2;
};
