#pragma once
// Base of the filter-list pages (source/splitter, video and audio codecs).
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageFilter : public Page {
public:
    using Page::Page;
};

}  // namespace OvMMPlayer::Option
