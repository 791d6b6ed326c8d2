/*
 * Holds the built-in filter choices as constant tables. A choice row ties a media type to a key, a
 * display name and a class id, and the default tables name one of those keys for each option id,
 * so the key strings are what link the two kinds of table. The decoder tables are written through
 * row macros that repeat one format list for the built-in and the system choice. The last table
 * stands apart and lists outside filters by device name.
 */
#include "player/graph/builtin_filter_tables.h"

#include "platform/ovavf/ovavf_interfaces.h"
#include "framework/dshow/ovs_class_ids.h"
#include "platform/dshow/mtype.h"

#include <uuids.h>

namespace {

// Taking an array of exactly five chars makes the compiler refuse any literal that is not four
// characters plus the terminator.
constexpr GUID Fcc(const char (&s)[5])
{
    return FOURCCMap(MAKEFOURCC(s[0], s[1], s[2], s[3]));
}
// The tag fills the first field of the standard subtype GUID, so 0x0055 becomes
// {00000055-0000-0010-8000-00AA00389B71}.
constexpr GUID Wave(unsigned short tag)
{
    return FOURCCMap(tag);
}

constexpr GUID kMkv = {0x1AC0BEBD, 0x4D2B, 0x45AD, {0xBC, 0xEB, 0xF2, 0xC4, 0x1C, 0x5E, 0x37, 0x88}};
// A second subtype for program streams: the splitter table gives it the same key, name and class
// id as MEDIASUBTYPE_MPEG2_PROGRAM. kTsAlt is paired with MEDIASUBTYPE_MPEG2_TRANSPORT in the same
// way.
constexpr GUID kMpeg2Alt = {0x0E3A2342, 0xF6E2, 0x4C91, {0xBD, 0xAE, 0x87, 0xC7, 0x1E, 0xAD, 0x0D, 0x63}};
constexpr GUID kTsAlt = {0xF4AEB342, 0x0329, 0x4FDD, {0xA8, 0xFD, 0x4A, 0xFF, 0x49, 0x26, 0xC9, 0x78}};
constexpr GUID kOgg = {0xD2855FA9, 0x61A7, 0x4DB0, {0xB9, 0x79, 0x71, 0xF2, 0x97, 0xC1, 0x7A, 0x04}};
constexpr GUID kMp4 = {0x08E22ADA, 0xB715, 0x45ED, {0x9D, 0x20, 0x7B, 0x87, 0x75, 0x03, 0x01, 0xD4}};
constexpr GUID kAacLatm = {0xCDDCA2D5, 0x6D75, 0x4F98, {0x84, 0x0E, 0x73, 0x7B, 0xED, 0xD5, 0xC6, 0x3B}};

constexpr GUID kMsAviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};
constexpr GUID kWmAsfReader = {0x187463A0, 0x5BB7, 0x11D3, {0xAC, 0xBE, 0x00, 0x80, 0xC7, 0x5E, 0x24, 0x6E}};
constexpr GUID kWindowMediaSource = {0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};

// The decoder rows and the default tables both use these constants, so a key changed here stays
// the same in both. The splitter keys are spelled out in each place instead and have to be edited
// together.
constexpr wchar_t kVazVideo[] = L"##VAZ_VIDEO_FILTER##";
constexpr wchar_t kSysVideo[] = L"##SYSTEM_VIDEO_FILTER##";
constexpr wchar_t kVazAudio[] = L"##VAZ_AUDIO_FILTER##";
constexpr wchar_t kSysAudio[] = L"##SYSTEM_AUDIO_FILTER##";
// These begin with "//" and so are language paths to be looked up, while the splitter rows carry
// their display names as plain text.
constexpr wchar_t kVazVideoName[] = L"//option/play/codecfilter/video/use_incodec";
constexpr wchar_t kSysVideoName[] = L"//option/play/codecfilter/video/use_syscodec";
constexpr wchar_t kVazAudioName[] = L"//option/play/codecfilter/audio/use_incodec";
constexpr wchar_t kSysAudioName[] = L"//option/play/codecfilter/audio/use_syscodec";

// Expands to eleven rows, one for each video format, all with the same key, name and class id.
// There is no comma after the last row, so the place of use supplies it. A format added here adds
// two rows to kVideoDecoderChoiceTable, whose bound of 22 must then grow in the header as well.
#define VIDEO_ROWS(key, name, clsid)                                                                                   \
    {MEDIATYPE_Video, MEDIASUBTYPE_MPEG1Video, key, name, clsid},                                                      \
        {MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, key, name, clsid},                                                 \
        {MEDIATYPE_Video, Fcc("XVID"), key, name, clsid}, {MEDIATYPE_Video, Fcc("DIVX"), key, name, clsid},            \
        {MEDIATYPE_Video, Fcc("MP41"), key, name, clsid}, {MEDIATYPE_Video, Fcc("h264"), key, name, clsid},            \
        {MEDIATYPE_Video, Fcc("AVC1"), key, name, clsid}, {MEDIATYPE_Video, Fcc("WVC1"), key, name, clsid},            \
        {MEDIATYPE_Video, Fcc("WMV1"), key, name, clsid}, {MEDIATYPE_Video, Fcc("WMV2"), key, name, clsid},            \
    {                                                                                                                  \
        MEDIATYPE_Video, Fcc("WMV3"), key, name, clsid                                                                 \
    }

// Works like VIDEO_ROWS with eight audio formats, which makes the 16 rows of
// kAudioDecoderChoiceTable.
#define AUDIO_ROWS(key, name, clsid)                                                                                   \
    {MEDIATYPE_Audio, Wave(0x0055), key, name, clsid}, {MEDIATYPE_Audio, Wave(0x0050), key, name, clsid},              \
        {MEDIATYPE_Audio, MEDIASUBTYPE_MPEG2_AUDIO, key, name, clsid},                                                 \
        {MEDIATYPE_Audio, MEDIASUBTYPE_DOLBY_AC3, key, name, clsid},                                                   \
        {MEDIATYPE_Audio, MEDIASUBTYPE_DTS, key, name, clsid},                                                         \
        {MEDIATYPE_Audio, MEDIASUBTYPE_DVD_LPCM_AUDIO, key, name, clsid},                                              \
        {MEDIATYPE_Audio, Wave(0x00FF), key, name, clsid},                                                             \
    {                                                                                                                  \
        MEDIATYPE_Audio, kAacLatm, key, name, clsid                                                                    \
    }

}  // namespace

// One subtype can have several rows, each a choice of its own: AVI has two and ASF four. One key
// can also serve several subtypes, as the MP4 splitter does for kMp4 and MEDIASUBTYPE_QTMovie, so
// neither column is unique and a lookup needs both to find a single row.
const BuiltinChoiceRow kSourceSplitterChoiceTable[14] = {
    {MEDIATYPE_Stream, MEDIASUBTYPE_Avi, L"##MS_AVI_SPLITTER##", L"MS AVI Splitter", kMsAviSplitter},
    {MEDIATYPE_Stream, MEDIASUBTYPE_Avi, L"##VAZ_AVI_SOURCE_SPLITTER##", L"MORVA AVI Source", CLSID_MorvaAviSource},
    {MEDIATYPE_Stream, MEDIASUBTYPE_Asf, L"##WM_PARSER_FILTER##", L"MORVA WM Parser", CLSID_MorvaWmParser},
    {MEDIATYPE_Stream, MEDIASUBTYPE_Asf, L"##VAZ_ASF_SOURCE_SPLITTER##", L"MORVA ASF Source", CLSID_MorvaAsfSource},
    {MEDIATYPE_Stream, MEDIASUBTYPE_Asf, L"##WM_ASF_READER##", L"WM ASF Reader", kWmAsfReader},
    {MEDIATYPE_Stream, MEDIASUBTYPE_Asf, L"##WINDOW_MEDIA_SOURCE##", L"Window Media Source", kWindowMediaSource},
    {MEDIATYPE_Stream, kMkv, L"##VAZ_MKV_SOURCE_SPLITTER##", L"MORVA Matroska Source", CLSID_MorvaMkvSource},
    {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_PROGRAM, L"##VAZ_MPEG2_PS_SOURCE_SPLITTER##", L"MORVA MPEG2 PS Source",
     CLSID_MorvaMpegSource},
    {MEDIATYPE_Stream, kMpeg2Alt, L"##VAZ_MPEG2_PS_SOURCE_SPLITTER##", L"MORVA MPEG2 PS Source", CLSID_MorvaMpegSource},
    {MEDIATYPE_Stream, kTsAlt, L"##VAZ_MPEG2_TS_SOURCE_SPLITTER##", L"MORVA MPEG2 TS Source", CLSID_MorvaMpegSource},
    {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_TRANSPORT, L"##VAZ_MPEG2_TS_SOURCE_SPLITTER##", L"MORVA MPEG2 TS Source",
     CLSID_MorvaMpegSource},
    {MEDIATYPE_Stream, kOgg, L"##VAZ_OGG_SOURCE_SPLITTER##", L"MORVA OGG/OGM Source", CLSID_MorvaOggSource},
    {MEDIATYPE_Stream, kMp4, L"##VAZ_MP4_SOURCE_SPLITTER##", L"MORVA MP4 Source", CLSID_MorvaMp4Source},
    {MEDIATYPE_Stream, MEDIASUBTYPE_QTMovie, L"##VAZ_MP4_SOURCE_SPLITTER##", L"MORVA MP4 Source", CLSID_MorvaMp4Source},
};

// The first eleven rows are the built-in decoder and the next eleven the system choice, so row i
// and row i + 11 describe the same format. The system rows carry GUID_NULL because they name no
// particular filter.
const BuiltinChoiceRow kVideoDecoderChoiceTable[22] = {
    VIDEO_ROWS(kVazVideo, kVazVideoName, ovavf::CLSID_VideoTransform), VIDEO_ROWS(kSysVideo, kSysVideoName, GUID_NULL)};

// Same layout as the video table with a distance of eight: rows 0 to 7 are built in, rows 8 to 15
// are the system choice.
const BuiltinChoiceRow kAudioDecoderChoiceTable[16] = {
    AUDIO_ROWS(kVazAudio, kVazAudioName, ovavf::CLSID_AudioTransform), AUDIO_ROWS(kSysAudio, kSysAudioName, GUID_NULL)};

// Eleven consecutive ids, as many as VIDEO_ROWS has formats, and each starts on the built-in
// decoder. The bound is fixed, so an entry removed without lowering it would leave a row with id 0
// and a null key.
const DefaultChoiceRow kVideoDefaultChoices[11] = {{0x20001, kVazVideo}, {0x20002, kVazVideo}, {0x20003, kVazVideo},
                                                   {0x20004, kVazVideo}, {0x20005, kVazVideo}, {0x20006, kVazVideo},
                                                   {0x20007, kVazVideo}, {0x20008, kVazVideo}, {0x20009, kVazVideo},
                                                   {0x2000A, kVazVideo}, {0x2000B, kVazVideo}};

const DefaultChoiceRow kAudioDefaultChoices[8] = {{0x30001, kVazAudio}, {0x30002, kVazAudio}, {0x30003, kVazAudio},
                                                  {0x30004, kVazAudio}, {0x30005, kVazAudio}, {0x30006, kVazAudio},
                                                  {0x30007, kVazAudio}, {0x30008, kVazAudio}};

// Each key must match one in kSourceSplitterChoiceTable character for character. AVI and ASF each
// appear here with two different keys under separate ids, and the keys of the WM ASF Reader and
// the Window Media Source are no default at all.
const DefaultChoiceRow kSourceDefaultChoices[9] = {{0x10001, L"##MS_AVI_SPLITTER##"},
                                                   {0x10002, L"##VAZ_AVI_SOURCE_SPLITTER##"},
                                                   {0x10003, L"##WM_PARSER_FILTER##"},
                                                   {0x10004, L"##VAZ_ASF_SOURCE_SPLITTER##"},
                                                   {0x10005, L"##VAZ_MKV_SOURCE_SPLITTER##"},
                                                   {0x10006, L"##VAZ_MPEG2_PS_SOURCE_SPLITTER##"},
                                                   {0x10007, L"##VAZ_MPEG2_TS_SOURCE_SPLITTER##"},
                                                   {0x10008, L"##VAZ_MP4_SOURCE_SPLITTER##"},
                                                   {0x10009, L"##VAZ_OGG_SOURCE_SPLITTER##"}};

// The part of a software filter's device name that comes before its class id. Adjacent literals
// are joined by the compiler, so each row becomes one string; the doubled backslash is a single
// separator in the result.
#define LEGACY L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\"
const DefaultBlockedFilterRow kDefaultBlockedFilterTable[9] = {
    {LEGACY L"{93A22E7A-5091-45EF-BA61-6DA26156A5D0}", L"Direct VobSub (auto loading)", true},
    {LEGACY L"{9852A670-F845-491B-9BE6-EBD841B8A613}", L"Direct VobSub", true},
    {LEGACY L"{0F40E1E5-4F79-4988-B1A9-CC98794E6B55}", L"FFDSHOW Audio Decoder", true},
    {LEGACY L"{04FE9017-F873-410E-871E-AB91661A4EF7}", L"FFDSHOW Video Decoder", true},
    {LEGACY L"{0B0EFF97-C750-462C-9488-B10E7D87F1A6}", L"FFDSHOW DXVA Video Decoder", true},
    {L"@device:Sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\{2084189C-B81E-4341-B6B8-2DD2BC8207FF}", L"Magic Speed",
     true},
    {LEGACY L"{9D2935C7-3D8B-4EF6-B0D1-C14064698794}", L"DivX G400", true},
    {LEGACY L"{8CE3343E-2289-4BAE-AE57-5106A40AF552}", L"DivX G400 Force", true},
    {LEGACY L"{005D7E94-BE6F-411C-B043-84A8409AA90B}", L"UYVY to YUY2 Converter", true},
};
