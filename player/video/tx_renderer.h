// The texture renderer used while the in-game overlay shows the video: an
// RGB32 video renderer that publishes every frame, top row first, in the
// shared block "TxRender_MMF" instead of drawing it.
#pragma once

#include "platform/dshow/streams.h"

#include "framework/system/tx_render_format.h"
#include "framework/system/xmmf.h"

// {C1ADA913-F36C-4839-A4EF-E404BD7CA25C}
extern const CLSID CLSID_TXRenderer;
// {B1ADA913-F36C-4839-A4EF-E404BD7CA25C}
extern const IID IID_ITXRenderer;

struct ITXRenderer : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetVideoSize(int width, int height) = 0;
};

class CTXRenderer : public CBaseVideoRenderer, public ITXRenderer {
public:
    using Packet = KW::TxRenderPacket;
    static constexpr wchar_t kFilterName[] = L"MORVA Texture Renderer";
    // A reader that keeps the mutex longer than this costs the frame, never
    // the streaming thread (and so never Stop).
    static constexpr DWORD kFrameLockTimeoutMs = 100;
    static constexpr DWORD kCloseLockTimeoutMs = 1000;

    CTXRenderer();
    ~CTXRenderer() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;

    HRESULT STDMETHODCALLTYPE SetVideoSize(int width, int height) override;

    // The header as the writer sees it (null while closed).
    const Packet* Header() const { return m_block.Head(); }
    // Frames skipped because a reader held the mutex too long.
    LONG SkippedFrames() const { return m_skipped; }

private:
    void CopyFrame(const BYTE* buffer, LONG size);

    KW::XMMF<Packet> m_block;
    DWORD m_format = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 0;
    int m_rowBytes = 0;
    int m_signedHeight = 0;
    LONG m_skipped = 0;
};
