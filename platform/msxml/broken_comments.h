#pragma once
// Whether outside text holds a comment no XML parser takes: one that never ends, or
// with "--" inside. Wine's msxml3 takes time far beyond linear over a run of unended
// comments ("<!--<!--..."): over 20 s for 128 KB, minutes for a few hundred. Such a
// document is refused anyway, so callers that load outside documents refuse it before
// the parser sees it. CDATA sections and processing instructions are stepped over.
#include <cstddef>

bool HasBrokenComment(const wchar_t* text, size_t length);
// Over a document's bytes: UTF-16 (by its order mark or its zero bytes) or an
// encoding whose markup characters are ASCII.
bool HasBrokenComment(const void* bytes, size_t size);
// Over a file; false when it cannot be read (the parser then says so).
bool FileHasBrokenComment(const wchar_t* path);
