// Tests whether two file names look like parts of one series and orders
// such names by the numbers in them.
#pragma once

#include "platform/mfc/afxstr.h"

#include <cstdint>

// The three tuning values of the similar-file search.
struct SimilarFileSettings {
    int accuracy = 70;
    bool useSpace = false;
    bool exactLetter = false;
};

// Score of the name test, for the options dialog and for tests.
int SimilarFileNameScore(const CString& name, const CString& other, bool useSpace, bool exactLetter);
bool MatchSimilarFileName(const CString& name, const CString& other, int accuracy, bool useSpace, bool exactLetter);
// True when name goes before other: names without folder and extension are
// compared part by part (parts split at ".", "_", "-" and spaces); in each
// part the letters decide first, then the number its digits form, then the
// text. A strict weak ordering, so it can drive std::sort: episodes of one
// series follow their numbers ("x_9" before "x_10") and unrelated names
// keep a stable, case-insensitive order.
bool CompareSimilarFileOrder(const CString& name, const CString& other);

uint64_t ParseDigitRun(const CString& text);
bool IsDigitString(const CString& text);
// Removes the extension of the last path component, in place.
void CStringRemoveExtension(CString& text);
// "_" and "-" become ".", in place.
void NormalizeNameSeparators(CString& text);
