// Media types of a Matroska track, from its CodecID and CodecPrivate.
#pragma once

#include <vector>

#include "platform/dshow/mtype.h"
#include "splitters/matroska/matroska_file.h"

namespace MatroskaTypes {

extern const GUID kVorbisSubtype;  // the Vorbis decoder type, fed the headers in band
extern const GUID kSubtitleMajorType;

// The types offered for the track, best first; empty when the track gets no pin.
// codecPrivate is the track's CodecPrivate after content decoding.
std::vector<CMediaType> BuildTrackTypes(const MatroskaReader::TrackEntry& t, const MatroskaReader::Bytes& codecPrivate);

// Packets of a Xiph-laced header block; false when the sizes run past the data.
bool SplitXiphLaced(const MatroskaReader::Bytes& data, std::vector<MatroskaReader::Bytes>& packets);

}  // namespace MatroskaTypes
