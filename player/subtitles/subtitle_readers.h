// The text subtitle readers. Each reads its format from the file's current
// position into the store (texts in SSA override syntax) and answers whether
// it read the file; a reader that fails leaves what it added, so the caller
// clears the store before trying the next. Only the SAMI reader returns to
// where it started and clears the store itself.
#pragma once

#include "player/subtitles/encoded_text_file.h"
#include "player/subtitles/subtitle_store.h"

using SubtitleReader = bool (*)(EncodedTextFile& file, SubtitleStore& store, int charSet);

bool ReadSami(EncodedTextFile& file, SubtitleStore& store, int charSet);
bool ReadSubViewer(EncodedTextFile& file, SubtitleStore& store, int charSet);
bool ReadSubRip(EncodedTextFile& file, SubtitleStore& store, int charSet);
bool ReadSubRipBraced(EncodedTextFile& file, SubtitleStore& store, int charSet);
bool ReadMicroDvd(EncodedTextFile& file, SubtitleStore& store, int charSet);  // times in frames
bool ReadVPlayer(EncodedTextFile& file, SubtitleStore& store, int charSet);
bool ReadSsa(EncodedTextFile& file, SubtitleStore& store, int charSet);
bool ReadXombieSub(EncodedTextFile& file, SubtitleStore& store, int charSet);
bool ReadUsfHook(EncodedTextFile& file, SubtitleStore& store, int charSet);
bool ReadMpl2(EncodedTextFile& file, SubtitleStore& store, int charSet);

struct SubtitleReaderRow {
    SubtitleReader read;
    bool frames;  // times are frame numbers, not milliseconds
};

// The order in which the readers are tried.
inline constexpr int kSubtitleReaderCount = 10;
extern const SubtitleReaderRow kSubtitleReaders[kSubtitleReaderCount];

// Helpers the readers share.
namespace subtitle_reading {

// Milliseconds from a sum that garbage may have pushed out of range.
int ClampMs(long long ms);
// Every ch of the byte text (or Unicode text) becomes with; a trail byte of a
// two-byte character is never taken.
void ReplaceByteChar(CString& text, wchar_t ch, wchar_t with, bool isUnicode, int charSet);

// A MicroDVD text ("|" between lines, braced codes) in override syntax.
CString MicroDvdToOverride(const CString& text, bool isUnicode, int charSet);

}  // namespace subtitle_reading
