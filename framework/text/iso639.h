// The ISO 639 language table and its lookups.
#pragma once

#include <windows.h>

#include "platform/mfc/afxstr.h"

struct Iso639Row {
    const wchar_t* name;  // English; several names joined by "; "
    const char* iso6392;
    const char* iso6391;  // empty when the language has none
    LCID lcid;            // 0 when none
};

extern const Iso639Row Iso639Table[];
extern const size_t Iso639TableSize;

CStringW GetLanguageNameFromIso6392(LPCSTR code);
LCID GetLcidFromIso6392(LPCSTR code);
CStringW GetIso6392FromIso6391(LPCSTR code);
CStringW GetIso6392FromLanguageName(LPCWSTR name);
