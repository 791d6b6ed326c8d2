#pragma once
// Construction of the page class of each page index.
#include "player/settings/page_index.h"

namespace OvMMPlayer::Option {

class Director;
class Page;
class PageHandler;

inline constexpr int kNoParent = -1;

// Parent index of a page (kNoParent for top-level pages), -2 for an index
// outside the tree.
int GetParentPageIndex(int index);
// New page of the index's class, or null for an index outside 0..20.
Page* ConstructPage(int index, Director* director, PageHandler* handler);

}  // namespace OvMMPlayer::Option
