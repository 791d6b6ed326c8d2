/*
 * Answers the format, conversion and preroll queries of IMediaSeeking, without state, for pins
 * that know media time only.
 */
#include "splitters/util/media_time_seeking.h"

#include <uuids.h>

HRESULT MediaTimeIsFormatSupported(const GUID* format)
{
    if (!format)
        return E_POINTER;
    // S_FALSE is a success code too, so callers must compare with S_OK rather than use SUCCEEDED.
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

HRESULT MediaTimePreferredFormat(GUID* format)
{
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

HRESULT MediaTimeConvert(LONGLONG* target, const GUID* targetFormat, LONGLONG source, const GUID* sourceFormat)
{
    if (!target)
        return E_POINTER;
    // A null format stands for the current one, which here is media time.
    if ((targetFormat && *targetFormat != TIME_FORMAT_MEDIA_TIME) ||
        (sourceFormat && *sourceFormat != TIME_FORMAT_MEDIA_TIME))
        return E_INVALIDARG;
    *target = source;
    return S_OK;
}

HRESULT NoPreroll(LONGLONG* preroll)
{
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}
