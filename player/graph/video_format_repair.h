// Rewrites the format block of an uncompressed video type into the layout
// its subtype and compression call for: the type's own header, followed by
// the standard colour masks for BI_BITFIELDS, and nothing more.
#pragma once

#include <windows.h>
#include <strmif.h>

// A null type, another format, a block shorter than its header or a pair of
// subtype and compression not listed leave the type as it was.
void RepairVideoFormat(AM_MEDIA_TYPE* mt);
