// A track of a movie and the movie itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mp4/ap4_byte_stream.h"
#include "platform/mp4/ap4_sample_description.h"
#include "platform/mp4/ap4_sample_table.h"

// Bytes of one sample, held in a vector. Both pointers lead into that vector, so one taken before
// a size change can dangle after it; fetch it again after SetDataSize.
class AP4_DataBuffer {
public:
    const AP4_UI08* GetData() const { return m_data.data(); }
    AP4_UI08* UseData() { return m_data.data(); }
    // Narrowed to 32 bits, the width of AP4_Size.
    AP4_Size GetDataSize() const { return AP4_Size(m_data.size()); }
    AP4_Result SetDataSize(AP4_Size size);

private:
    std::vector<AP4_UI08> m_data;
};

class AP4_Track {
public:
    enum Type { TYPE_UNKNOWN = 0, TYPE_AUDIO = 1, TYPE_VIDEO = 2, TYPE_TEXT = 3, TYPE_SUBP = 4, TYPE_HINT = 5 };
    // Largest sample the kit reads into memory.
    static constexpr AP4_Size kMaxSampleSize = 64u << 20;

    AP4_Track(AP4_Atom& trak, AP4_ByteStream* stream, AP4_UI32 movieTimeScale);
    ~AP4_Track();
    // The stream pointer is a counted reference held as a raw pointer; a memberwise copy would
    // have two tracks answering for one reference.
    AP4_Track(const AP4_Track&) = delete;
    AP4_Track& operator=(const AP4_Track&) = delete;

    Type GetType() const { return m_type; }
    AP4_UI32 GetId() const { return m_id; }
    AP4_UI32 GetMediaTimeScale() const { return m_mediaTimeScale; }
    AP4_UI64 GetDurationMs() const { return m_durationMs; }
    AP4_Cardinal GetSampleCount() const { return m_table.GetSampleCount(); }
    const std::string& GetTrackName() const { return m_name; }
    const std::string& GetTrackLanguage() const { return m_language; }
    // Borrowed: the track keeps a plain pointer to the atom, so the atom tree has to outlive it.
    AP4_Atom* GetTrakAtom() const { return m_trak; }
    const AP4_SampleTable& GetSampleTable() const { return m_table; }
    bool IsValid() const { return m_valid; }

    AP4_Result GetSample(AP4_Ordinal index, AP4_Sample& sample) const;
    AP4_Result ReadSample(AP4_Ordinal index, AP4_Sample& sample, AP4_DataBuffer& data) const;
    AP4_Result GetSampleIndexForTimeStampMs(AP4_UI64 ms, AP4_Ordinal& index) const;
    AP4_Cardinal GetSampleDescriptionCount() const { return AP4_Cardinal(m_descriptions.size()); }
    // The track keeps ownership through its vector of unique_ptr, so the result must not be
    // deleted or used after the track is gone.
    AP4_SampleDescription* GetSampleDescription(AP4_Ordinal index) const;

private:
    AP4_Atom* m_trak;
    AP4_ByteStream* m_stream;  // counted
    Type m_type = TYPE_UNKNOWN;
    AP4_UI32 m_id = 0;
    AP4_UI32 m_mediaTimeScale = 0;
    AP4_UI64 m_durationMs = 0;
    std::string m_name, m_language;
    AP4_SampleTable m_table;
    bool m_valid = false;
    std::vector<std::unique_ptr<AP4_SampleDescription>> m_descriptions;
};

class AP4_Movie {
public:
    AP4_Movie(std::unique_ptr<AP4_Atom> moov, AP4_ByteStream* stream);
    AP4_Atom* GetMoovAtom() const { return m_moov.get(); }
    AP4_UI32 GetTimeScale() const { return m_timeScale; }
    const std::vector<std::unique_ptr<AP4_Track>>& GetTracks() const { return m_tracks; }
    // Takes the track's id, not its position in GetTracks().
    AP4_Track* GetTrack(AP4_UI32 id) const;

private:
    // Declared before m_tracks on purpose of lifetime: members are destroyed in reverse order, so
    // the tracks go first, while the atoms they point to still exist.
    std::unique_ptr<AP4_Atom> m_moov;
    AP4_UI32 m_timeScale = 0;
    std::vector<std::unique_ptr<AP4_Track>> m_tracks;
};
