#pragma once
// PageSubtitleFolder lives beside the Subtitle page it belongs to.
#include "player/settings/pages/page_subtitle.h"
