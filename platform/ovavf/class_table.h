// The filters ovavf.dll serves, one row each.
#pragma once

#include "platform/dshow/dllsetup.h"

namespace ovavf {

extern const CFactoryTemplate kFilterTable[];
extern const int kFilterTableRows;

}  // namespace ovavf
