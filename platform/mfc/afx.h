// Umbrella header of the class library stand-in (non-GUI half).
#pragma once

#include "platform/mfc/afxstr.h"
