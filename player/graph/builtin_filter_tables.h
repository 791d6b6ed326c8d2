// The filter choices that exist before the user configures anything: the
// decoder and splitter choice rows, the default value of every codec option
// and the outside filters blocked by default.
#pragma once

#include <windows.h>

struct BuiltinChoiceRow {
    GUID majorType;
    GUID subtype;
    const wchar_t* key;
    const wchar_t* name;  // a language path when it begins with "//"
    GUID clsid;
};

struct DefaultChoiceRow {
    int id;
    const wchar_t* key;
};

struct DefaultBlockedFilterRow {
    const wchar_t* displayName;
    const wchar_t* name;
    bool checked;
};

extern const BuiltinChoiceRow kSourceSplitterChoiceTable[14];
extern const BuiltinChoiceRow kVideoDecoderChoiceTable[22];
extern const BuiltinChoiceRow kAudioDecoderChoiceTable[16];
extern const DefaultChoiceRow kVideoDefaultChoices[11];
extern const DefaultChoiceRow kAudioDefaultChoices[8];
extern const DefaultChoiceRow kSourceDefaultChoices[9];
extern const DefaultBlockedFilterRow kDefaultBlockedFilterTable[9];
