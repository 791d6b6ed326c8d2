/*
 * Accepts a text subtitle stream and turns each timed sample into a line for the sink. Connecting
 * fixes how samples are read (m_kind) and tells the sink the stream's name; Receive then decodes
 * the text, moves its times onto the film's clock and hands the line over. NewSegment supplies the
 * offset for that move, so it has to arrive before the samples it applies to. Samples without a
 * time or without visible text are dropped with S_OK, so the source keeps delivering.
 */
#include "platform/ovavf/subtitle_input_pin.h"

#include <uuids.h>

#include <cwchar>

#include "platform/dshow/subtitle_media_types.h"

namespace ovavf {
namespace {

// A line whose sample carries no end stays this long.
constexpr REFERENCE_TIME kUntimedLine = 4 * 10000000LL;

// The stream's name from the subtitle format block: its track name, else its language.
std::wstring NameOf(const AM_MEDIA_TYPE& mt)
{
    constexpr ULONG kNameAt = 8, kNameChars = 256;
    // The whole name field must be present: 8 + 256 * 2 = 520 bytes. A shorter block gives no name
    // at all, not even the language at offset 4.
    if (mt.majortype != SubtitleMajorType || !mt.pbFormat || mt.cbFormat < kNameAt + kNameChars * sizeof(WCHAR))
        return {};
    const auto* name = reinterpret_cast<const WCHAR*>(mt.pbFormat + kNameAt);
    // wcsnlen stops at 256 characters, so a name that fills its field without a terminator is not
    // read past the end.
    std::wstring n(name, wcsnlen(name, kNameChars));
    if (n.empty()) {
        const auto* lang = reinterpret_cast<const char*>(mt.pbFormat + 4);
        for (int i = 0; i < 3 && lang[i]; ++i)
            n += wchar_t(BYTE(lang[i]));
    }
    return n;
}

}  // namespace

// MEDIATYPE_Text is accepted whatever its subtype, while the subtitle major type must also have a
// known subtype. A null kind is allowed, and on refusal *kind keeps its value.
bool IsTextSubtitleType(const AM_MEDIA_TYPE& mt, EmbeddedText* kind)
{
    EmbeddedText k;
    if (mt.majortype == MEDIATYPE_Text)
        k = EmbeddedText::kPlain;
    else if (mt.majortype != SubtitleMajorType)
        return false;
    else if (mt.subtype == PlainTextSubtype)
        k = EmbeddedText::kPlain;
    else if (mt.subtype == SsaSubtype || mt.subtype == AssSubtype)
        k = EmbeddedText::kSsaEvent;
    else if (mt.subtype == StyledTextSubtype)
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
    // The kind is taken from the agreed type m_mt, not in CheckMediaType, which may be asked about
    // types that are never used.
    IsTextSubtitleType(m_mt, &m_kind);
    m_segmentStart = 0;
    m_sink->StreamConnected(NameOf(m_mt));
    return S_OK;
}

HRESULT SubtitleInputPin::BreakConnect()
{
    // The base classes also call BreakConnect to undo a failed connection, so the sink may hear of
    // a disconnect without a connect before it.
    m_sink->StreamDisconnected();
    return CBaseInputPin::BreakConnect();
}

STDMETHODIMP SubtitleInputPin::Receive(IMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    // S_FALSE, the answer during a flush, is a success code, so only an exact S_OK lets the sample
    // through.
    if (hr != S_OK)
        return hr;
    REFERENCE_TIME start = 0, stop = 0;
    const HRESULT timed = sample->GetTime(&start, &stop);
    if (FAILED(timed))
        return S_OK;
    // VFW_S_NO_STOP_TIME passes the FAILED test above. A line starting at 30000000 (3 s) then ends
    // at 70000000.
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
    // After a seek to 60 s, a sample at 2 s becomes a line at 62 s, so a line delivered again
    // after another seek gets the same film time.
    line.stop = m_segmentStart + stop;
    m_sink->StreamLine(line);
    return S_OK;
}

// The stream's end is no end of the picture: nothing goes downstream from here.
STDMETHODIMP SubtitleInputPin::EndOfStream()
{
    // Every other answer of CheckStreaming, errors included, is reported as S_FALSE.
    return CheckStreaming() == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP SubtitleInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    m_segmentStart = start;
    return CBasePin::NewSegment(start, stop, rate);
}

}  // namespace ovavf
