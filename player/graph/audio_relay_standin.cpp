/*
 * Accepts input by major type alone: audio of any subtype passes, everything else is refused.
 */
#include "player/graph/audio_relay_standin.h"

CAudioRelayStandIn::CAudioRelayStandIn(LPUNKNOWN outer, HRESULT* hr)
    : CTransInPlaceFilter(L"Audio Relay", outer, CLSID_AudioRelay, hr, false)
{}

HRESULT CAudioRelayStandIn::CheckInputType(const CMediaType* mt)
{
    return mt->majortype == MEDIATYPE_Audio ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}
