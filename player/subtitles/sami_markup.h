// SAMI markup as SSA override text: entities, line breaks, italic and bold,
// font colours; ruby markup becomes private markers; other tags go.
#pragma once

#include "platform/mfc/afxstr.h"

CString SamiTextToOverride(const CString& text);
