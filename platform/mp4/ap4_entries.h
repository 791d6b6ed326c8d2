// Read-only views of the atoms a splitter reads directly: sample entries of
// "stsd", sync samples, track header, timed-text entries and their font
// table, chapter list and tag data.
#pragma once

#include <string>
#include <vector>

#include "platform/mp4/ap4_atom.h"

// Bytes of a fixed sample-entry header before its child atoms, by track kind.
AP4_UI32 AP4_VisualEntryHeaderSize();
AP4_UI32 AP4_SoundEntryHeaderSize(const AP4_Atom& entry);
constexpr AP4_UI32 kAP4_Tx3gEntryHeaderSize = 38;

struct AP4_VisualSampleEntry {
    explicit AP4_VisualSampleEntry(const AP4_Atom& entry);
    bool valid = false;
    AP4_UI16 width = 0, height = 0;
    std::vector<AP4_UI08> extra;  // the entry's bytes after its fixed header
};

struct AP4_AudioSampleEntry {
    explicit AP4_AudioSampleEntry(const AP4_Atom& entry);
    bool valid = false;
    AP4_UI16 version = 0;
    AP4_UI16 channelCount = 0;
    AP4_UI16 sampleSize = 0;
    AP4_UI32 sampleRate = 0;  // 16.16 fixed point
    AP4_UI32 samplesPerPacket = 0, bytesPerPacket = 0, bytesPerFrame = 0, bytesPerSample = 0;
    std::vector<AP4_UI08> extra;
    AP4_UI32 GetSampleRate() const { return sampleRate >> 16; }
};

struct AP4_Tx3gStyleRecord {
    AP4_UI16 startChar = 0, endChar = 0, fontId = 0;
    AP4_UI08 faceFlags = 0, fontSize = 0;
    AP4_UI08 r = 0, g = 0, b = 0, a = 0;
};

struct AP4_Tx3gSampleEntry {
    explicit AP4_Tx3gSampleEntry(const AP4_Atom& entry);
    bool valid = false;
    AP4_UI32 displayFlags = 0;
    signed char horizontalJustification = 0, verticalJustification = 0;
    AP4_UI08 bgR = 0, bgG = 0, bgB = 0, bgA = 0;
    AP4_UI16 top = 0, left = 0, bottom = 0, right = 0;
    AP4_Tx3gStyleRecord style;
    struct Font {
        AP4_UI16 id;
        std::string name;
    };
    std::vector<Font> fonts;  // "ftab"
    bool hasFontTable = false;
};

struct AP4_StssAtom {
    explicit AP4_StssAtom(const AP4_Atom* atom);
    std::vector<AP4_UI32> entries;  // 1-based, as stored
    bool IsSampleSync(AP4_Ordinal index) const;
};

// Translation of the track header matrix, 16.16 fixed point.
bool AP4_TkhdTranslation(const AP4_Atom* tkhd, AP4_SI32& tx, AP4_SI32& ty);

struct AP4_Chapter {
    AP4_UI64 start = 0;  // 100 ns units
    std::string title;   // UTF-8
};
std::vector<AP4_Chapter> AP4_ReadChpl(const AP4_Atom* chpl);

struct AP4_TagItem {
    AP4_Atom_Type type = 0;
    std::vector<AP4_UI08> value;  // after the type and locale words of "data"
};
std::vector<AP4_TagItem> AP4_ReadIlst(const AP4_Atom* ilst);

// Raw payload bytes of an atom.
std::vector<AP4_UI08> AP4_Payload(const AP4_Atom* atom);
