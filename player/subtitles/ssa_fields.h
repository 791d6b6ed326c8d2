// Fields of the key-and-fields subtitle formats, taken one by one from the
// rest of a line. A missing or unreadable field raises SsaParseError.
#pragma once

#include "platform/mfc/afxstr.h"

struct SsaParseError {};

class SsaFields {
public:
    explicit SsaFields(const CString& rest) : m_rest(rest) {}

    // The text up to the separator, leading white space removed; without the
    // separator the whole rest, which then stays.
    CString GetStr(wchar_t separator = L',');
    // "&h" or "0x" in front of at least one digit reads as hexadecimal.
    int GetInt(wchar_t separator = L',');
    double GetFloat();

    const CString& Rest() const { return m_rest; }

private:
    CString m_rest;
};

class EncodedTextFile;

// The embedded font section after a "fontname" key: up to an empty line or
// a section header (which it consumes). Every font in it is registered for
// this process only.
void ReadEmbeddedFonts(EncodedTextFile& file);
// Decodes one font's text and registers it; false when nothing was registered.
bool InstallEmbeddedFont(const CString& data);
