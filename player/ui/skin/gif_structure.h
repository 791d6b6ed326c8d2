#pragma once
// Whether a GIF's blocks hold together: Wine's picture loader reads outside the
// picture (a fault at address 0) on some damaged GIFs, among them one whose image is
// 0 x 0, so a skin picture that claims to be a GIF is walked block by block first.
#include <cstddef>

bool IsGifSignature(const void* bytes, size_t size);
// Every block ends inside the bytes, and at least one image has a size and a code
// size a decoder takes.
bool IsWholeGif(const void* bytes, size_t size);
