#include "platform/ovavf/class_table.h"

#include <uuids.h>

#include "platform/ovavf/audio_transform.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/ovavf/video_transform.h"

namespace ovavf {
namespace {

const AMOVIESETUP_MEDIATYPE kAnyVideo[] = {{&MEDIATYPE_Video, &GUID_NULL}};
const AMOVIESETUP_MEDIATYPE kMpegIn[] = {{&MEDIATYPE_Video, &MEDIASUBTYPE_MPEG1Payload},
                                         {&MEDIATYPE_Video, &MEDIASUBTYPE_MPEG2_VIDEO}};
const AMOVIESETUP_PIN kVideoPins[] = {{L"In", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAnyVideo},
                                      {L"Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAnyVideo}};
const AMOVIESETUP_MEDIATYPE kAnyAudio[] = {{&MEDIATYPE_Audio, &GUID_NULL}};
const AMOVIESETUP_PIN kAudioPins[] = {{L"In", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAnyAudio},
                                      {L"Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAnyAudio}};
const AMOVIESETUP_PIN kMpegPins[] = {{L"In", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 2, kMpegIn},
                                     {L"Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAnyVideo}};
// Created by class identifier only: never picked by intelligent connect.
const AMOVIESETUP_FILTER kVideoSetup = {&CLSID_VideoTransform, kVideoTransformName, MERIT_DO_NOT_USE, 2, kVideoPins};
const AMOVIESETUP_FILTER kAudioSetup = {&CLSID_AudioTransform, kAudioTransformName, MERIT_DO_NOT_USE, 2, kAudioPins};
const AMOVIESETUP_FILTER kMpegSetup = {&CLSID_MpegDecoder, kMpegDecoderName, MERIT_DO_NOT_USE, 2, kMpegPins};

}  // namespace

const CFactoryTemplate kFilterTable[] = {
    {kVideoTransformName, &CLSID_VideoTransform, VideoTransformFilter::CreateVideoTransform, nullptr, &kVideoSetup},
    {kAudioTransformName, &CLSID_AudioTransform, AudioTransformFilter::CreateInstance, nullptr, &kAudioSetup},
    {kMpegDecoderName, &CLSID_MpegDecoder, VideoTransformFilter::CreateMpegDecoder, nullptr, &kMpegSetup},
};
const int kFilterTableRows = int(std::size(kFilterTable));

}  // namespace ovavf
