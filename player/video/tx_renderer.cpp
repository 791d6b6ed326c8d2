/*
 * Publishes RGB32 samples from a DirectShow graph in a named shared block, under a mutex that
 * readers take too. SetMediaType creates the block with an empty picture size; DoRenderSample
 * fills in the size, has CopyFrame store the rows and counts the frame. SetVideoSize only sets
 * fields that the next sample compares with the header. The destructor leaves an empty picture for
 * readers that still have the block open.
 */
#include "player/video/tx_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

const CLSID CLSID_TXRenderer = {0xc1ada913, 0xf36c, 0x4839, {0xa4, 0xef, 0xe4, 0x04, 0xbd, 0x7c, 0xa2, 0x5c}};
const IID IID_ITXRenderer = {0xb1ada913, 0xf36c, 0x4839, {0xa4, 0xef, 0xe4, 0x04, 0xbd, 0x7c, 0xa2, 0x5c}};

namespace {

HRESULT g_constructed = S_OK;  // the base reports construction failures here; nothing reads it

}  // namespace

CTXRenderer::CTXRenderer() : CBaseVideoRenderer(CLSID_TXRenderer, nullptr, nullptr, &g_constructed) {}

CTXRenderer::~CTXRenderer()
{
    if (Packet* head = m_block.Head()) {
        // A frozen reader does not keep the writer from leaving: the end of the
        // picture is written anyway once the wait has run out.
        const bool locked = m_block.Lock(kCloseLockTimeoutMs);
        head->width = 0;
        head->height = 0;
        // The counter moves as well, so a reader that compares counters notices the empty picture.
        ++head->frameCounter;
        if (locked)
            m_block.Unlock();
    }
    m_block.Close();
}

STDMETHODIMP CTXRenderer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_ITXRenderer)
        return GetInterface(static_cast<ITXRenderer*>(this), ppv);
    return CBaseVideoRenderer::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CTXRenderer::CheckMediaType(const CMediaType* pmt)
{
    // The format is tested first: PCM audio gives E_INVALIDARG, while audio with FORMAT_VideoInfo
    // gets as far as E_FAIL.
    if (!pmt || *pmt->FormatType() != FORMAT_VideoInfo)
        return E_INVALIDARG;
    if (*pmt->Type() != MEDIATYPE_Video || *pmt->Subtype() != MEDIASUBTYPE_RGB32)
        return E_FAIL;
    return S_OK;
}

HRESULT CTXRenderer::SetMediaType(const CMediaType* pmt)
{
    if (!pmt || pmt->FormatLength() < sizeof(VIDEOINFOHEADER) || !pmt->Format())
        return E_FAIL;
    const BITMAPINFOHEADER& bih = reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->bmiHeader;
    m_width = bih.biWidth;
    // A negative biHeight means top row first. The header gets the absolute value; CopyFrame needs
    // the sign.
    m_height = std::abs(bih.biHeight);
    m_bitCount = bih.biBitCount;
    m_signedHeight = bih.biHeight;
    m_rowBytes = m_bitCount / 8 * m_width;
    m_block.Close();
    if (!m_block.Create(KW::kTxRenderName, KW::kTxRenderDataSize))
        return E_FAIL;
    m_format = bih.biCompression;
    m_block.Head()->format = bih.biCompression;
    // The stride describes the sample's rows and stays as it is until the next SetMediaType, even
    // if SetVideoSize changes the width.
    m_block.Head()->stride = m_rowBytes;
    return S_OK;
}

HRESULT CTXRenderer::CompleteConnect(IPin* pReceivePin)
{
    return CBaseVideoRenderer::CompleteConnect(pReceivePin);
}

HRESULT CTXRenderer::SetVideoSize(int width, int height)
{
    m_width = width;
    m_height = height;
    return S_OK;
}

HRESULT CTXRenderer::DoRenderSample(IMediaSample* sample)
{
    if (!sample)
        return E_INVALIDARG;
    BYTE* buffer = nullptr;
    if (FAILED(sample->GetPointer(&buffer)) || !buffer)
        return E_FAIL;
    Packet* head = m_block.Head();
    if (!head)
        return S_OK;
    if (!m_block.Lock(kFrameLockTimeoutMs)) {
        InterlockedIncrement(&m_skipped);
        return S_OK;
    }
    // A size over either limit is not taken and the header keeps the old one. After a fresh
    // SetMediaType that is 0x0, so the frame is neither copied nor counted.
    if ((m_width != head->width || m_height != head->height) && m_width <= int(KW::kTxRenderMaxWidth) &&
        m_height <= int(KW::kTxRenderMaxHeight)) {
        head->width = m_width;
        head->height = m_height;
        m_rowBytes = m_bitCount / 8 * m_width;
    }
    if (head->width > 0 && head->height > 0) {
        CopyFrame(buffer, sample->GetSize());
        ++head->frameCounter;
    }
    m_block.Unlock();
    return S_OK;
}

// Every offset is kept inside the sample and inside the block: a short
// sample gives the rows that lie wholly in it, a size set by SetVideoSize
// never writes past the block.
void CTXRenderer::CopyFrame(const BYTE* buffer, LONG size)
{
    // Runs with the mutex held by DoRenderSample.
    const Packet* head = m_block.Head();
    BYTE* data = m_block.DataView();
    const LONGLONG block = m_block.DataSize();
    const LONGLONG stride = head->stride;
    if (size <= 0 || stride <= 0)
        return;
    const LONGLONG n = std::min<LONGLONG>(size, LONGLONG(head->height) * stride);
    if (m_signedHeight < 0) {
        memcpy(data, buffer, size_t(std::min(n, block)));
        return;
    }
    const LONGLONG rowBytes = m_rowBytes;
    if (rowBytes <= 0)
        return;
    for (LONGLONG i = 0; i < head->height; ++i) {
        // Reads from the last available row backwards. For 64x48 with 20 rows in the sample, n is
        // 5120: the first row comes from offset 4864, and the loop ends when from reaches -256.
        const LONGLONG from = n - stride - i * stride;
        const LONGLONG to = i * rowBytes;
        if (from < 0 || to >= block)
            break;
        // A row wider than the stride could run past the sample: at 1024 wide over a 640x480
        // sample, the first row has 2560 bytes left, not 4096.
        const LONGLONG length = std::min({rowBytes, LONGLONG(size) - from, block - to});
        memcpy(data + to, buffer + from, size_t(length));
    }
}
