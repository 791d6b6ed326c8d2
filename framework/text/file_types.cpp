/*
 * A fixed table of file types, addressed by row number: the accessors look a row up and return its
 * extension, description or type id, and answer an empty text or 0 for a row outside the table.
 * The default rows are positions in the same table, so its order matters. Subtitle extensions have
 * a second list with its own index, unrelated to the rows.
 */
#include "framework/text/file_types.h"

#include "framework/text/ui_text.h"

#include <iterator>

namespace {

// An extension does not identify a row: .OGG and .ASF each stand once among the video rows and
// once among the audio rows, with different keys and type ids.
struct AssocRow {
    const wchar_t* extension;  // null for the empty row
    const wchar_t* key;        // description key under //option/associate/ext/
    // Row number plus 4 up to the subtitles, plus 3 after the empty row: .SRT in row 45 has 49,
    // .MPGA in row 47 has 50.
    int typeId;
};

// Rows the simple set-up associates.
constexpr int kDefaultRows[] = {0, 1, 2, 22, 23, 24, 25, 26, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};

// Video rows, the subtitle and empty rows, then the audio rows.
constexpr AssocRow kRows[] = {
    {L".AVI", L"avi_desc", 4},    {L".SVI", L"avi_desc", 5},     {L".DIVX", L"divx_desc", 6},
    {L".ASF", L"wm_desc", 7},     {L".ASX", L"wm_desc", 8},      {L".WM", L"wm_desc", 9},
    {L".WMP", L"wm_desc", 10},    {L".WMV", L"wm_desc", 11},     {L".WVX", L"wm_desc", 12},
    {L".M1V", L"mpg_desc", 13},   {L".M2V", L"mpg_desc", 14},    {L".MPV2", L"mpg_desc", 15},
    {L".MPE", L"mpg_desc", 16},   {L".MPEG", L"mpg_desc", 17},   {L".MPG", L"mpg_desc", 18},
    {L".DAT", L"mpg_desc", 19},   {L".TP", L"tp_desc", 20},      {L".TRP", L"tp_desc", 21},
    {L".TS", L"tp_desc", 22},     {L".M2TS", L"tp_desc", 23},    {L".M2T", L"tp_desc", 24},
    {L".MTS", L"tp_desc", 25},    {L".IFO", L"dvd_desc", 26},    {L".VOB", L"dvd_desc", 27},
    {L".OGM", L"ogm_desc", 28},   {L".OGV", L"ogm_desc", 29},    {L".OGG", L"ogm_desc", 30},
    {L".MKV", L"mkv_desc", 31},   {L".RM", L"rm_desc", 32},      {L".RMVB", L"rmvb_desc", 33},
    {L".MOV", L"qt_desc", 34},    {L".MQV", L"qt_desc", 35},     {L".MP4", L"mp4_desc", 36},
    {L".M4V", L"m4v_desc", 37},   {L".LMP4", L"lmp4_desc", 38},  {L".3GP", L"iiigp_desc", 39},
    {L".3G2", L"iiigp_desc", 40}, {L".3GP2", L"iiigp_desc", 41}, {L".3GPP", L"iiigp_desc", 42},
    {L".K3G", L"k3g_desc", 43},   {L".SKM", L"skm_desc", 44},    {L".DMSKM", L"dmskm_desc", 45},
    {L".FLV", L"flv_desc", 46},   {L".SWF", L"swf_desc", 47},    {L".SMI", L"smi_desc", 48},
    {L".SRT", L"srt_desc", 49},   {nullptr, nullptr, 0},         {L".MPGA", L"mpga_desc", 50},
    {L".MP1", L"mp1_desc", 51},   {L".MP2", L"mp2_desc", 52},    {L".MP3", L"mp3_desc", 53},
    {L".OGG", L"ogg_desc", 54},   {L".CDA", L"cda_desc", 55},    {L".WMA", L"wma_desc", 56},
    {L".APE", L"ape_desc", 57},   {L".M4A", L"m4a_desc", 58},    {L".FLAC", L"flac_desc", 59},
    {L".WAV", L"wav_desc", 60},   {L".MID", L"mid_desc", 61},    {L".ASF", L"asf_desc", 62},
    {L".MPC", L"mpc_desc", 63},   {L".GAS", L"gas_desc", 64},
};
// Catches an added or dropped row, which would shift what kDefaultRows picks; a mere reordering
// passes unnoticed.
static_assert(std::size(kRows) == 62);

constexpr const wchar_t* kSubtitleExtensions[] = {
    L".srt", L".sub", L".smi", L".psb", L".ssa", L".ass", L".idx", L".usf", L".xss", L".txt", L".ssf",
};

const AssocRow* Row(int row)
{
    return row >= 0 && row < static_cast<int>(std::size(kRows)) ? &kRows[row] : nullptr;
}

}  // namespace

int GetAssocExtensionCount()
{
    return static_cast<int>(std::size(kRows));
}

CString GetAssocMediaExtension(int row)
{
    // Rows 44 to 46 come back empty in the middle of the table, so a caller walking the rows has
    // to skip empty results, not stop at the first.
    const AssocRow* r = Row(row);
    // Subtitles are associated but are not media.
    return r && r->extension && r->typeId != 48 && r->typeId != 49 ? CString(r->extension) : CString();
}

CString GetAssocRowExtension(int row)
{
    const AssocRow* r = Row(row);
    return r && r->extension ? CString(r->extension) : CString();
}

int GetAssocDefaultFlag(int row)
{
    // Row 2 (.DIVX) gives 1, row 3 (.ASF) gives 0, as does a row outside the table.
    for (int r : kDefaultRows)
        if (r == row)
            return 1;
    return 0;
}

CString GetAssocDescriptionPath(int row)
{
    const AssocRow* r = Row(row);
    return r && r->key ? CString(L"//option/associate/ext/") + r->key : CString();
}

CString GetAssocDescription(int row)
{
    // Row 0 asks GetUiText for //option/associate/ext/avi_desc; a row without a key never reaches
    // it.
    const CString path = GetAssocDescriptionPath(row);
    return path.IsEmpty() ? CString() : GetUiText(path);
}

int GetAssocTypeId(int row)
{
    const AssocRow* r = Row(row);
    // 0 stands for the empty row as well as for a row out of range.
    return r ? r->typeId : 0;
}

int GetSubtitleExtensionCount()
{
    return static_cast<int>(std::size(kSubtitleExtensions));
}

CString GetSubtitleExtension(int index)
{
    return index >= 0 && index < GetSubtitleExtensionCount() ? CString(kSubtitleExtensions[index]) : CString();
}
