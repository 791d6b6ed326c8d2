// IMediaSeeking answers of pins that seek in media time only.
#pragma once

#include <windows.h>
#include <strmif.h>

HRESULT MediaTimeIsFormatSupported(const GUID* format);
HRESULT MediaTimePreferredFormat(GUID* format);
// E_INVALIDARG unless both formats are null or media time; copies the value.
HRESULT MediaTimeConvert(LONGLONG* target, const GUID* targetFormat, LONGLONG source, const GUID* sourceFormat);
HRESULT NoPreroll(LONGLONG* preroll);
