// DirectShow media types of an MP4 track, from the description of its first
// sample or, for entries the kit does not describe, from the entry atoms.
#pragma once

#include <string>
#include <vector>

#include "platform/dshow/mtype.h"
#include "splitters/mp4/mp4_splitter_file.h"

// Empty when the track gets no pin.
std::vector<CMediaType> BuildMp4MediaTypes(const AP4_Track& track, const AP4_Sample& first, CMP4SplitterFile& file,
                                           const std::wstring& name, const std::string& language);

// The code a sample-entry type stands for: a WAVE format tag for "ms.." entries
// and a few known sound types, else the four characters as a FOURCC.
DWORD Mp4EntryCode(AP4_Atom_Type type);
