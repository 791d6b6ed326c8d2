// Rows the built-in video decoder adds below the picture (hardware decoding
// pads the height to whole macroblocks).
#pragma once

#include <windows.h>

// The graph director's video decoder: its output height minus its picture
// height, 0 without a decoder or padding; -1 when the graph is busy on
// another thread (the caller keeps what it learnt before).
LONG DecoderPaddingRows();
