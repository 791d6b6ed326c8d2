// CStringW / CStringA of the ATL-style layer: the class library's string
// (header-only, see platform/mfc/afxstr.h).
#pragma once

#include "platform/mfc/afxstr.h"
