// Sample descriptions the kit knows: MPEG-4 entries with an "esds"
// descriptor, protected entries wrapping one, and generic timed-text entries.
#pragma once

#include <memory>
#include <vector>

#include "platform/mp4/ap4_atom.h"

// Base of the descriptions. GetType() is the tag to test before casting down to a derived class.
// The entry pointer is borrowed: nothing here deletes it, so the atom has to outlive the
// description. The destructor is virtual because descriptions are held and destroyed through a
// pointer to this base.
class AP4_SampleDescription {
public:
    enum Type { TYPE_UNKNOWN, TYPE_MPEG, TYPE_PROTECTED, TYPE_GENERIC };
    explicit AP4_SampleDescription(Type type, const AP4_Atom* entry) : m_type(type), m_entry(entry) {}
    virtual ~AP4_SampleDescription() = default;
    Type GetType() const { return m_type; }
    // The sample-entry atom the description was made from.
    const AP4_Atom* GetAtom() const { return m_entry; }

private:
    Type m_type;
    const AP4_Atom* m_entry;
};

class AP4_MpegSampleDescription : public AP4_SampleDescription {
public:
    // All three stream kinds carry the tag TYPE_MPEG, so GetType() alone doesn't say which derived
    // class an object is; GetStreamType() does, and the derived constructors fix its value.
    enum StreamType { STREAM_VIDEO, STREAM_AUDIO, STREAM_SYSTEM };
    AP4_MpegSampleDescription(StreamType stream, const AP4_Atom* entry)
        : AP4_SampleDescription(TYPE_MPEG, entry), m_stream(stream)
    {}
    StreamType GetStreamType() const { return m_stream; }
    AP4_UI08 GetObjectTypeId() const { return m_objectType; }
    const std::vector<AP4_UI08>& GetDecoderInfo() const { return m_decoderInfo; }
    AP4_UI32 GetAvgBitrate() const { return m_avgBitrate; }
    AP4_UI32 GetMaxBitrate() const { return m_maxBitrate; }

    // Public so that AP4_ParseEsds, a free function, can fill them in place. Until something
    // writes them they read as zero or empty, which a caller can't tell from a stored zero.
    AP4_UI08 m_objectType = 0;
    std::vector<AP4_UI08> m_decoderInfo;
    AP4_UI32 m_avgBitrate = 0, m_maxBitrate = 0;

private:
    StreamType m_stream;
};

class AP4_MpegVideoSampleDescription : public AP4_MpegSampleDescription {
public:
    explicit AP4_MpegVideoSampleDescription(const AP4_Atom* entry) : AP4_MpegSampleDescription(STREAM_VIDEO, entry) {}
    AP4_UI16 GetWidth() const { return m_width; }
    AP4_UI16 GetHeight() const { return m_height; }
    // Zero until they are filled in; the constructor takes nothing from the entry but its pointer.
    AP4_UI16 m_width = 0, m_height = 0;
};

class AP4_MpegAudioSampleDescription : public AP4_MpegSampleDescription {
public:
    explicit AP4_MpegAudioSampleDescription(const AP4_Atom* entry) : AP4_MpegSampleDescription(STREAM_AUDIO, entry) {}
    AP4_UI32 GetSampleRate() const { return m_sampleRate; }
    AP4_UI16 GetChannelCount() const { return m_channels; }
    AP4_UI16 GetSampleSize() const { return m_sampleSize; }
    AP4_UI32 m_sampleRate = 0;
    AP4_UI16 m_channels = 0, m_sampleSize = 0;
};

// Adds no fields of its own and only fixes the stream kind.
class AP4_MpegSystemSampleDescription : public AP4_MpegSampleDescription {
public:
    explicit AP4_MpegSystemSampleDescription(const AP4_Atom* entry) : AP4_MpegSampleDescription(STREAM_SYSTEM, entry) {}
};

class AP4_ProtectedSampleDescription : public AP4_SampleDescription {
public:
    AP4_ProtectedSampleDescription(const AP4_Atom* entry, AP4_UI32 originalFormat,
                                   std::unique_ptr<AP4_SampleDescription> original)
        : AP4_SampleDescription(TYPE_PROTECTED, entry), m_format(originalFormat), m_original(std::move(original))
    {}
    AP4_UI32 GetOriginalFormat() const { return m_format; }
    // The pointer stays owned by this object and dies with it. It is null when the constructor was
    // given a null original, so test it before use.
    AP4_SampleDescription* GetOriginalSampleDescription() const { return m_original.get(); }

private:
    AP4_UI32 m_format;
    std::unique_ptr<AP4_SampleDescription> m_original;
};

class AP4_GenericSampleDescription : public AP4_SampleDescription {
public:
    // Holds only the tag and the entry; anything else about the format has to be read through
    // GetAtom().
    explicit AP4_GenericSampleDescription(const AP4_Atom* entry) : AP4_SampleDescription(TYPE_GENERIC, entry) {}
};

// Reads the decoder configuration of an "esds" payload into d; false when it has none.
bool AP4_ParseEsds(const AP4_UI08* payload, size_t size, AP4_MpegSampleDescription& d);

// The description of one "stsd" entry, or null when the kit does not know the entry.
std::unique_ptr<AP4_SampleDescription> AP4_CreateSampleDescription(const AP4_Atom& entry);
