#include "platform/ovavf/subtitle_input_pin.h"

#include <uuids.h>

#include <cwchar>

namespace ovavf {
namespace {

constexpr GUID kSubtitleMajor = {0xE487EB08, 0x6B26, 0x4BE9, {0x9D, 0xD3, 0x99, 0x34, 0x34, 0xD3, 0x13, 0xFD}};
constexpr GUID kUtf8Text = {0x87C0B230, 0x03A8, 0x4FDF, {0x80, 0x10, 0xB2, 0x7A, 0x58, 0x48, 0x20, 0x0D}};
constexpr GUID kSsa = {0x3020560F, 0x255A, 0x4DDC, {0x80, 0x6E, 0x6C, 0x5C, 0xC6, 0xDC, 0xD7, 0x0A}};
constexpr GUID kAss = {0x326444F7, 0x686F, 0x47FF, {0xA4, 0xB2, 0xC8, 0xC9, 0x63, 0x07, 0xB4, 0xC2}};
constexpr GUID kStyledText = {0x370689E7, 0xB226, 0x4F67, {0x97, 0x8D, 0xF1, 0x0B, 0xC1, 0xA9, 0xC6, 0xAE}};

// A line whose sample carries no end stays this long.
constexpr REFERENCE_TIME kUntimedLine = 4 * 10000000LL;

// The stream's name from the subtitle format block: its track name, else its language.
std::wstring NameOf(const AM_MEDIA_TYPE& mt)
{
    constexpr ULONG kNameAt = 8, kNameChars = 256;
    if (mt.majortype != kSubtitleMajor || !mt.pbFormat || mt.cbFormat < kNameAt + kNameChars * sizeof(WCHAR))
        return {};
    const auto* name = reinterpret_cast<const WCHAR*>(mt.pbFormat + kNameAt);
    std::wstring n(name, wcsnlen(name, kNameChars));
    if (n.empty()) {
        const auto* lang = reinterpret_cast<const char*>(mt.pbFormat + 4);
        for (int i = 0; i < 3 && lang[i]; ++i)
            n += wchar_t(BYTE(lang[i]));
    }
    return n;
}

}  // namespace

bool IsTextSubtitleType(const AM_MEDIA_TYPE& mt, EmbeddedText* kind)
{
    EmbeddedText k;
    if (mt.majortype == MEDIATYPE_Text)
        k = EmbeddedText::kPlain;
    else if (mt.majortype != kSubtitleMajor)
        return false;
    else if (mt.subtype == kUtf8Text)
        k = EmbeddedText::kPlain;
    else if (mt.subtype == kSsa || mt.subtype == kAss)
        k = EmbeddedText::kSsaEvent;
    else if (mt.subtype == kStyledText)
        k = EmbeddedText::kStyledEvent;
    else
        return false;
    if (kind)
        *kind = k;
    return true;
}

SubtitleInputPin::SubtitleInputPin(CBaseFilter* filter, CCritSec* lock, SubtitleStreamSink* sink, HRESULT* phr)
    : CBaseInputPin(NAME("Subtitle input pin"), filter, lock, phr, L"Subtitle"), m_sink(sink)
{
}

HRESULT SubtitleInputPin::CheckMediaType(const CMediaType* mt)
{
    return mt && IsTextSubtitleType(*mt, nullptr) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT SubtitleInputPin::CompleteConnect(IPin* receivePin)
{
    HRESULT hr = CBaseInputPin::CompleteConnect(receivePin);
    if (FAILED(hr))
        return hr;
    IsTextSubtitleType(m_mt, &m_kind);
    m_segmentStart = 0;
    m_sink->StreamConnected(NameOf(m_mt));
    return S_OK;
}

HRESULT SubtitleInputPin::BreakConnect()
{
    m_sink->StreamDisconnected();
    return CBaseInputPin::BreakConnect();
}

STDMETHODIMP SubtitleInputPin::Receive(IMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    REFERENCE_TIME start = 0, stop = 0;
    const HRESULT timed = sample->GetTime(&start, &stop);
    if (FAILED(timed))
        return S_OK;
    if (timed == VFW_S_NO_STOP_TIME || stop <= start)
        stop = start + kUntimedLine;
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return S_OK;
    SubtitleLine line;
    line.text = TextOfSample(m_kind, data, sample->GetActualDataLength());
    if (line.text.empty())
        return S_OK;
    // Sample times count from the segment's start: after a seek, from the seek position.
    line.start = m_segmentStart + start;
    line.stop = m_segmentStart + stop;
    m_sink->StreamLine(line);
    return S_OK;
}

// The stream's end is no end of the picture: nothing goes downstream from here.
STDMETHODIMP SubtitleInputPin::EndOfStream()
{
    return CheckStreaming() == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP SubtitleInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    m_segmentStart = start;
    return CBasePin::NewSegment(start, stop, rate);
}

}  // namespace ovavf
