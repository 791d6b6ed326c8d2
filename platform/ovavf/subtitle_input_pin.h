// The transform's second input: a text subtitle stream of the media (Matroska
// UTF-8, SSA and ASS tracks, MP4 timed text, plain text streams). Each sample
// becomes a line of the transform's subtitle track on the film's clock.
#pragma once

#include <windows.h>

#include <string>

#include "platform/dshow/streams.h"
#include "platform/ovavf/subtitle_track.h"

namespace ovavf {

// Receives the lines of a connected stream.
class SubtitleStreamSink {
public:
    virtual void StreamConnected(const std::wstring& name) = 0;
    virtual void StreamDisconnected() = 0;
    virtual void StreamLine(const SubtitleLine& line) = 0;

protected:
    ~SubtitleStreamSink() = default;
};

// Whether the type is a text stream the transform shows, and how its samples read.
bool IsTextSubtitleType(const AM_MEDIA_TYPE& mt, EmbeddedText* kind);

class SubtitleInputPin : public CBaseInputPin {
public:
    SubtitleInputPin(CBaseFilter* filter, CCritSec* lock, SubtitleStreamSink* sink, HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* mt) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    SubtitleStreamSink* m_sink;
    EmbeddedText m_kind = EmbeddedText::kPlain;
    REFERENCE_TIME m_segmentStart = 0;
};

}  // namespace ovavf
