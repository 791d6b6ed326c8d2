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

// Where the ordering reads its tuning values from (the General page of the
// current option Director); without a source the defaults above apply.
using SimilarFileSettingsSource = bool (*)(SimilarFileSettings& out);
void SetSimilarFileSettingsSource(SimilarFileSettingsSource source);

// Score of the name test, for the options dialog and for tests.
int SimilarFileNameScore(const CString& name, const CString& other, bool useSpace, bool exactLetter);
bool MatchSimilarFileName(const CString& name, const CString& other, int accuracy, bool useSpace, bool exactLetter);
// True when name goes before other.
bool CompareSimilarFileOrder(const CString& name, const CString& other);

uint64_t ParseDigitRun(const CString& text);
bool IsDigitString(const CString& text);
// Removes the extension of the last path component, in place.
void CStringRemoveExtension(CString& text);
// "_" and "-" become ".", in place.
void NormalizeNameSeparators(CString& text);
