// Text placed into an XML attribute or element: the five markup characters
// become entity references, so outside names cannot end an attribute or add
// elements.
#pragma once

#include "platform/mfc/afxstr.h"

CString XmlEscape(const wchar_t* text);
