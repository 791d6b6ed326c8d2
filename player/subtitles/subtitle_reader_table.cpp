/*
 * Ties the readers into one table, in which the MicroDVD row alone is marked as counting frames,
 * and supplies the USF reader and two shared helpers. The USF reader looks for its marker word and
 * then leaves the work to a document object.
 */
#include "player/subtitles/subtitle_readers.h"

#include <climits>

#include "player/subtitles/code_page_text.h"
#include "player/subtitles/usf_document.h"

const SubtitleReaderRow kSubtitleReaders[kSubtitleReaderCount] = {
    {ReadSami, false},    {ReadSubViewer, false}, {ReadSubRip, false}, {ReadSubRipBraced, false},
    {ReadMicroDvd, true}, {ReadVPlayer, false},   {ReadSsa, false},    {ReadXombieSub, false},
    {ReadUsfHook, false}, {ReadMpl2, false},
};

bool ReadUsfHook(EncodedTextFile& file, SubtitleStore& store, int)
{
    CString line;
    bool found = false;
    while (!found && file.ReadString(line))
        found = line.Find(L"USFSubtitles") >= 0;
    if (!found)
        return false;
    // The document gets the path, not the open file, so how far the search above has read does not
    // matter to it.
    UsfDocument document;
    return document.Load(file.GetFilePath().GetString()) && document.ConvertToStore(store);
}

namespace subtitle_reading {

int ClampMs(long long ms)
{
    return ms > INT_MAX ? INT_MAX : ms < INT_MIN ? INT_MIN : static_cast<int>(ms);
}

void ReplaceByteChar(CString& text, wchar_t ch, wchar_t with, bool isUnicode, int charSet)
{
    if (isUnicode) {
        text.Replace(ch, with);
        return;
    }
    const wchar_t chars[2] = {ch, 0};
    // One character replaces one, so the positions found beforehand stay right.
    for (int at : FindAllInByteText(text, chars, false, charSet))
        text.SetAt(at, with);
}

}  // namespace subtitle_reading
