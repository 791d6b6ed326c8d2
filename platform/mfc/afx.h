// Umbrella header of the class library stand-in (non-GUI half).
#pragma once

#include "platform/mfc/afxstr.h"
#include "platform/mfc/afxobj.h"
#include "platform/mfc/afxexcept.h"
#include "platform/mfc/afxfile.h"
#include "platform/mfc/afxcoll.h"
#include "platform/mfc/afxfind.h"
