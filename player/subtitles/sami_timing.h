// Moving the times of a SAMI subtitle file: every line's first SYNC element
// gets START (and END, when it has one) moved by a delay. Everything else of
// the file stays byte for byte: the text before and after each element, the
// encoding the text file recognises, and each line's own line end. The file
// is written back with its encoding's byte-order mark, so UTF-8 recognised
// without one gains it.
#pragma once

#include <string>

namespace OvMMPlayer {

// Rewrites the file through "<file>.tmp" beside it, which then replaces it, so
// a failure leaves the original as it was. False when the file cannot be read
// or is empty, is read-only, or the new file cannot be written or moved into
// place. True without writing when no line has a SYNC element to move.
bool ShiftSamiTiming(const std::wstring& path, int delayMs);

}  // namespace OvMMPlayer
