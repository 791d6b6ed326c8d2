/*
 * Describes the filters for COM and DirectShow, and picks the rows that the module serves. The
 * setup data is a chain of static structures: media types are pointed to by pins, pins by a filter
 * entry, and the filter entry by its row in FilterFactoryTable. AvailableFilterFactories reduces
 * that table once to the rows with a create function. The two Module functions then hand whichever
 * table they are given to the DirectShow helpers, so lookup and registration can work from the
 * same list.
 */
#include "splitters/module/class_table.h"

#include <uuids.h>

#include "splitters/asf/asf_splitter.h"
#include "splitters/avi/avi_splitter.h"
#include "splitters/bass/bass_source.h"
#include "splitters/flv/flv_splitter.h"
#include "splitters/matroska/matroska_splitter.h"
#include "framework/dshow/ovs_class_ids.h"
#include "splitters/mp4/mp4_splitter.h"
#include "splitters/mpeg/mpeg_splitter.h"
#include "splitters/ogg/ogg_splitter.h"
#include "splitters/shoutcast/shoutcast_source.h"
#include "splitters/wm/wm_parser.h"

namespace {
// With this merit, automatic graph building passes the filters over; an application has to create
// them by CLSID.
constexpr DWORD kMerit = MERIT_DO_NOT_USE;

// Puts the wave format tag 0x55 into the first field of the standard media subtype GUID. The type
// list below stores only its address.
const GUID kMp3Subtype = FOURCCMap(WAVE_FORMAT_MPEGLAYER3);

const AMOVIESETUP_MEDIATYPE kPcmOut[] = {{&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM}};
// The four flags are rendered, output, zero and many, so TRUE in second place marks an output pin.
// The number before the last pointer must equal the length of the type array, as nothing derives
// it.
const AMOVIESETUP_PIN kBassPins[] = {{L"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kPcmOut}};
const AMOVIESETUP_FILTER kBassSetup = {&CLSID_MorvaBassSource, L"MORVA Bass Source", kMerit, 1, kBassPins};

// The second row has a null subtype, which acts as a wildcard, so a byte stream not labelled as
// AVI is also covered by the registration.
const AMOVIESETUP_MEDIATYPE kAviIn[] = {{&MEDIATYPE_Stream, &MEDIASUBTYPE_Avi}, {&MEDIATYPE_Stream, &GUID_NULL}};
// The output pin lists no types, hence the zero count with a null pointer.
const AMOVIESETUP_PIN kAviPins[] = {{L"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 2, kAviIn},
                                    {L"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 0, nullptr}};
const AMOVIESETUP_FILTER kAviSplitterSetup = {&CLSID_MorvaAviSplitter, L"MORVA AVI Splitter", kMerit, 2, kAviPins};

// This and the other entries with a zero count register the filter without describing any pins.
const AMOVIESETUP_FILTER kAviSourceSetup = {&CLSID_MorvaAviSource, L"MORVA AVI Source", kMerit, 0, nullptr};
const AMOVIESETUP_FILTER kOggSetup = {&CLSID_MorvaOggSource, L"MORVA OGG Source", kMerit, 0, nullptr};
const AMOVIESETUP_FILTER kFlvSetup = {&CLSID_MorvaFlvSource, L"MORVA FLV Source", kMerit, 0, nullptr};
const AMOVIESETUP_FILTER kMkvSetup = {&CLSID_MorvaMkvSource, L"MORVA MKV Source", kMerit, 0, nullptr};
const AMOVIESETUP_FILTER kMp4Setup = {&CLSID_MorvaMp4Source, L"MORVA MP4 Source", kMerit, 0, nullptr};

const AMOVIESETUP_MEDIATYPE kMp3Out[] = {{&MEDIATYPE_Audio, &kMp3Subtype}};
const AMOVIESETUP_PIN kShoutcastPins[] = {{L"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kMp3Out}};
const AMOVIESETUP_FILTER kShoutcastSetup = {&CLSID_MorvaShoutcastSource, L"MORVA Network Source (Shoutcast)", kMerit, 1,
                                            kShoutcastPins};

const AMOVIESETUP_FILTER kMpegSetup = {&CLSID_MorvaMpegSource, L"MORVA Mpeg Source", kMerit, 0, nullptr};
const AMOVIESETUP_FILTER kAsfSetup = {&CLSID_MorvaAsfSource, L"MORVA Asf Source", kMerit, 0, nullptr};

const AMOVIESETUP_MEDIATYPE kAsfIn[] = {{&MEDIATYPE_Stream, &MEDIASUBTYPE_Asf}};
const AMOVIESETUP_MEDIATYPE kAnyVideo[] = {{&MEDIATYPE_Video, &GUID_NULL}};
const AMOVIESETUP_MEDIATYPE kAnyAudio[] = {{&MEDIATYPE_Audio, &GUID_NULL}};
// The pin count in kWmSetup has to follow this array. Both outputs name only a major type and
// leave the subtype open.
const AMOVIESETUP_PIN kWmPins[] = {{L"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAsfIn},
                                   {L"Video", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAnyVideo},
                                   {L"Audio", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAnyAudio}};
const AMOVIESETUP_FILTER kWmSetup = {&CLSID_MorvaWmParser, L"MORVA WM Parser", kMerit, 3, kWmPins};
}  // namespace

// The create function of each row is filled in by the issue that builds its
// filter class (CreateFilterObject<CAviSourceFilter> and so on).
const CFactoryTemplate FilterFactoryTable[kFilterFactoryRows] = {
    {L"MORVA Bass Source", &CLSID_MorvaBassSource, CreateFilterObject<BassSource>, nullptr, &kBassSetup},
    {L"MORVA AVI Splitter", &CLSID_MorvaAviSplitter, CreateFilterObject<CAviSplitterFilter>, nullptr,
     &kAviSplitterSetup},
    {L"MORVA AVI Source", &CLSID_MorvaAviSource, CreateFilterObject<CAviSourceFilter>, nullptr, &kAviSourceSetup},
    {L"MORVA OGG Source", &CLSID_MorvaOggSource, CreateFilterObject<COggSource>, nullptr, &kOggSetup},
    {L"MORVA FLV Source", &CLSID_MorvaFlvSource, CreateFilterObject<CFLVSourceFilter>, nullptr, &kFlvSetup},
    {L"MORVA MKV Source", &CLSID_MorvaMkvSource, CreateFilterObject<CMatroskaSourceFilter>, nullptr, &kMkvSetup},
    {L"MORVA MP4 Source", &CLSID_MorvaMp4Source, CreateFilterObject<CMP4SourceFilter>, nullptr, &kMp4Setup},
    {L"MORVA Network Source (Shoutcast)", &CLSID_MorvaShoutcastSource, CreateFilterObject<CShoutcastSource>, nullptr,
     &kShoutcastSetup},
    {L"MORVA Mpeg Source", &CLSID_MorvaMpegSource, CreateFilterObject<CMpegSourceFilter>, nullptr, &kMpegSetup},
    {L"MORVA Asf Source", &CLSID_MorvaAsfSource, CreateFilterObject<CASFSourceFilter>, nullptr, &kAsfSetup},
    {L"MORVA WM Parser", &CLSID_MorvaWmParser, CreateFilterObject<WMFDemuxFilter>, nullptr, &kWmSetup},
};

// Builds the list on the first call and keeps it for the life of the module. Initialization of a
// local static is thread-safe, and later calls return the same vector, so row addresses stay valid
// between calls.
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

// Passes the rows as pointer and count. Taking the table as a parameter lets a caller use a list
// other than the module's own.
HRESULT ModuleGetClassObject(const std::vector<CFactoryTemplate>& table, REFCLSID clsid, REFIID riid, void** ppv)
{
    return DShowDllGetClassObject(table.data(), static_cast<int>(table.size()), clsid, riid, ppv);
}

// One routine handles both directions, so unregistering walks the same rows that registering did.
HRESULT ModuleRegister(const std::vector<CFactoryTemplate>& table, bool registering)
{
    return AMovieDllRegisterServer2(table.data(), static_cast<int>(table.size()), registering ? TRUE : FALSE);
}
