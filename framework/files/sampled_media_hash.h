// A hash of a media file from a bounded number of samples: the whole of a
// small file, else ten 1 KiB samples, the last 10 KiB, the length and 512
// bytes at a fixed deep offset. Web queries name a file by it.
#pragma once

#include "framework/util/md5.h"

#include <cstdint>

// Feeds the samples to the context and finishes it (digest and hex text);
// true when the sampling reached the end of the file. bytesRead, when
// given, receives the number of bytes read from the file.
bool SampledMediaHash(MD5Context* context, const wchar_t* path, std::uint64_t* bytesRead = nullptr);
