#pragma once
// Picture-based subtitle streams (DVD sub-pictures and their kin) among the
// streams of a graph's stream-selection filter.
#include <windows.h>
#include <strmif.h>

#include <string>

// The name of the first enabled picture-subtitle stream; empty without one.
std::wstring CurrentPictureSubtitleName(IFilterGraph* graph);
// The picture-subtitle streams but the "No SubPicture" placeholder; 0
// without a stream-selection filter.
int CountPictureSubtitles(IFilterGraph* graph);
