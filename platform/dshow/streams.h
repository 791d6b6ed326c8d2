// Everything a filter needs from the base classes, in one include.
#pragma once

#include "platform/dshow/combase.h"
#include "platform/dshow/wxutil.h"
#include "platform/dshow/reftime.h"
#include "platform/dshow/mtype.h"
#include "platform/dshow/amfilter.h"
#include "platform/dshow/dllsetup.h"
#include "platform/dshow/seeking.h"
#include "platform/dshow/transfrm.h"
#include "platform/dshow/transip.h"
#include "platform/dshow/source.h"
#include "platform/dshow/outputq.h"
#include "platform/dshow/renderer.h"
#include "platform/dshow/asyncio.h"
#include "platform/dshow/asyncrdr.h"
