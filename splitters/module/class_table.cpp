#include "splitters/module/class_table.h"

#include <uuids.h>

#include "splitters/avi/avi_splitter.h"

namespace {
constexpr DWORD kMerit = MERIT_DO_NOT_USE;

const CLSID kBassSource = {0x2AC4E8D3, 0xCBDA, 0x406C, {0xA7, 0x55, 0xB5, 0x07, 0xE1, 0xC7, 0x3B, 0xED}};
const CLSID kAviSplitter = {0x58E6D5EF, 0xCDF4, 0x4CF0, {0xB2, 0x1B, 0x36, 0x7A, 0x07, 0x1F, 0x39, 0xF4}};
const CLSID kAviSource = {0x8AD12378, 0xACED, 0x41C3, {0xA6, 0xC8, 0xC1, 0xA4, 0x8B, 0xEE, 0x7B, 0x3F}};
const CLSID kOggSource = {0x738808DD, 0x1208, 0x4E3C, {0x80, 0x52, 0xE4, 0x0D, 0xE8, 0x1C, 0xEA, 0x10}};
const CLSID kFlvSource = {0x28DA95FA, 0x2C3C, 0x4F58, {0x8A, 0x34, 0xE9, 0xB8, 0xC6, 0x83, 0xF2, 0xC6}};
const CLSID kMkvSource = {0xE3FA1AAF, 0xBBF5, 0x4241, {0x94, 0x26, 0xB4, 0xA9, 0xA1, 0xBD, 0x0E, 0xB3}};
const CLSID kMp4Source = {0x2CF8BCB1, 0x9574, 0x4814, {0x90, 0xAE, 0xEA, 0xA6, 0xC4, 0x5A, 0x91, 0x38}};
const CLSID kShoutcastSource = {0xD856F38D, 0xE12A, 0x4B85, {0x81, 0x2B, 0x27, 0xE7, 0x41, 0xE8, 0x81, 0x9F}};
const CLSID kMpegSource = {0x749BE95D, 0xF1F1, 0x4CCF, {0x9A, 0x12, 0xE0, 0x7D, 0x87, 0xC6, 0x61, 0x95}};
const CLSID kAsfSource = {0x21FE5218, 0x3484, 0x4D88, {0x89, 0x1A, 0x80, 0x9A, 0x8C, 0x5E, 0x06, 0x73}};
const CLSID kWmParser = {0xA18531CC, 0x8A8B, 0x4C4D, {0xA8, 0x13, 0x38, 0x66, 0xC9, 0xDC, 0x93, 0x61}};
const GUID kMp3Subtype = {0x00000055, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

const AMOVIESETUP_MEDIATYPE kPcmOut[] = {{&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM}};
const AMOVIESETUP_PIN kBassPins[] = {{L"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kPcmOut}};
const AMOVIESETUP_FILTER kBassSetup = {&kBassSource, L"MORVA Bass Source", kMerit, 1, kBassPins};

const AMOVIESETUP_MEDIATYPE kAviIn[] = {{&MEDIATYPE_Stream, &MEDIASUBTYPE_Avi}, {&MEDIATYPE_Stream, &GUID_NULL}};
const AMOVIESETUP_PIN kAviPins[] = {{L"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 2, kAviIn},
                                    {L"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 0, nullptr}};
const AMOVIESETUP_FILTER kAviSplitterSetup = {&kAviSplitter, L"MORVA AVI Splitter", kMerit, 2, kAviPins};

const AMOVIESETUP_FILTER kAviSourceSetup = {&kAviSource, L"MORVA AVI Source", kMerit, 0, nullptr};
const AMOVIESETUP_FILTER kOggSetup = {&kOggSource, L"MORVA OGG Source", kMerit, 0, nullptr};
const AMOVIESETUP_FILTER kFlvSetup = {&kFlvSource, L"MORVA FLV Source", kMerit, 0, nullptr};
const AMOVIESETUP_FILTER kMkvSetup = {&kMkvSource, L"MORVA MKV Source", kMerit, 0, nullptr};
const AMOVIESETUP_FILTER kMp4Setup = {&kMp4Source, L"MORVA MP4 Source", kMerit, 0, nullptr};

const AMOVIESETUP_MEDIATYPE kMp3Out[] = {{&MEDIATYPE_Audio, &kMp3Subtype}};
const AMOVIESETUP_PIN kShoutcastPins[] = {{L"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kMp3Out}};
const AMOVIESETUP_FILTER kShoutcastSetup = {&kShoutcastSource, L"MORVA Network Source (Shoutcast)", kMerit, 1,
                                            kShoutcastPins};

const AMOVIESETUP_FILTER kMpegSetup = {&kMpegSource, L"MORVA Mpeg Source", kMerit, 0, nullptr};
const AMOVIESETUP_FILTER kAsfSetup = {&kAsfSource, L"MORVA Asf Source", kMerit, 0, nullptr};

const AMOVIESETUP_MEDIATYPE kAsfIn[] = {{&MEDIATYPE_Stream, &MEDIASUBTYPE_Asf}};
const AMOVIESETUP_MEDIATYPE kAnyVideo[] = {{&MEDIATYPE_Video, &GUID_NULL}};
const AMOVIESETUP_MEDIATYPE kAnyAudio[] = {{&MEDIATYPE_Audio, &GUID_NULL}};
const AMOVIESETUP_PIN kWmPins[] = {{L"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAsfIn},
                                   {L"Video", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAnyVideo},
                                   {L"Audio", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAnyAudio}};
const AMOVIESETUP_FILTER kWmSetup = {&kWmParser, L"MORVA WM Parser", kMerit, 3, kWmPins};
}  // namespace

// The create function of each row is filled in by the issue that builds its
// filter class (CreateFilterObject<CAviSourceFilter> and so on).
const CFactoryTemplate FilterFactoryTable[kFilterFactoryRows] = {
    {L"MORVA Bass Source", &kBassSource, nullptr, nullptr, &kBassSetup},
    {L"MORVA AVI Splitter", &kAviSplitter, CreateFilterObject<CAviSplitterFilter>, nullptr, &kAviSplitterSetup},
    {L"MORVA AVI Source", &kAviSource, CreateFilterObject<CAviSourceFilter>, nullptr, &kAviSourceSetup},
    {L"MORVA OGG Source", &kOggSource, nullptr, nullptr, &kOggSetup},
    {L"MORVA FLV Source", &kFlvSource, nullptr, nullptr, &kFlvSetup},
    {L"MORVA MKV Source", &kMkvSource, nullptr, nullptr, &kMkvSetup},
    {L"MORVA MP4 Source", &kMp4Source, nullptr, nullptr, &kMp4Setup},
    {L"MORVA Network Source (Shoutcast)", &kShoutcastSource, nullptr, nullptr, &kShoutcastSetup},
    {L"MORVA Mpeg Source", &kMpegSource, nullptr, nullptr, &kMpegSetup},
    {L"MORVA Asf Source", &kAsfSource, nullptr, nullptr, &kAsfSetup},
    {L"MORVA WM Parser", &kWmParser, nullptr, nullptr, &kWmSetup},
};

const std::vector<CFactoryTemplate>& AvailableFilterFactories()
{
    static const std::vector<CFactoryTemplate> rows = [] {
        std::vector<CFactoryTemplate> available;
        for (const CFactoryTemplate& row : FilterFactoryTable)
            if (row.m_lpfnNew)
                available.push_back(row);
        return available;
    }();
    return rows;
}

HRESULT ModuleGetClassObject(const std::vector<CFactoryTemplate>& table, REFCLSID clsid, REFIID riid, void** ppv)
{
    return DShowDllGetClassObject(table.data(), static_cast<int>(table.size()), clsid, riid, ppv);
}

HRESULT ModuleRegister(const std::vector<CFactoryTemplate>& table, bool registering)
{
    return AMovieDllRegisterServer2(table.data(), static_cast<int>(table.size()), registering ? TRUE : FALSE);
}
