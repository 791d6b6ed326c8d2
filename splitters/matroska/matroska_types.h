// Media types of a Matroska track, from its CodecID and CodecPrivate.
#pragma once

#include <limits>
#include <vector>

#include "platform/dshow/mtype.h"
#include "splitters/matroska/matroska_file.h"

namespace MatroskaTypes {

// A double from the file as an integer field: NaN and values out of range give 0 instead of
// a cast, which is undefined for them.
template <class T>
T FieldOf(double v)
{
    return v >= 0 && v < double(std::numeric_limits<T>::max()) ? T(v) : T(0);
}

extern const GUID kVorbisSubtype;  // the Vorbis decoder type, fed the headers in band

// The types offered for the track, best first; empty when the track gets no pin.
// codecPrivate is the track's CodecPrivate after content decoding.
std::vector<CMediaType> BuildTrackTypes(const MatroskaReader::TrackEntry& t, const MatroskaReader::Bytes& codecPrivate);

// Packets of a Xiph-laced header block; false when the sizes run past the data.
bool SplitXiphLaced(const MatroskaReader::Bytes& data, std::vector<MatroskaReader::Bytes>& packets);

}  // namespace MatroskaTypes
