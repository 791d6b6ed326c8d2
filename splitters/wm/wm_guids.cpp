// The interface identifiers of the Windows Media Format runtime: no import
// library carries them, so they are defined here once.
#include <initguid.h>

#include <wmsdkidl.h>
