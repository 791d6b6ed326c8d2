// A line-oriented text file in one of the common encodings, recognised when
// the file is opened for reading: a byte-order mark, else the UTF-8 test on
// the first 5120 bytes, else the default given at construction.
#pragma once

#include "platform/mfc/afxfile.h"

enum TextEncoding : int {
    kEncodingAnsiRuntime = 0,  // the runtime's text stream: each byte is the character of that value
    kEncodingUtf8 = 1,
    kEncodingUtf16LE = 2,
    kEncodingUtf16BE = 3,
    kEncodingAnsiCodePage = 4,  // the calling thread's ANSI code page
};

// True only for text with at least one three- or four-byte sequence and no
// sequence whose continuation byte is below 0x40.
bool IsUtf8Text(const unsigned char* bytes, size_t count);

class EncodedTextFile : public CStdioFile {
public:
    // Lines longer than this are cut; the rest of the line is skipped.
    static constexpr int kMaxLineLength = 1 << 20;

    explicit EncodedTextFile(int defaultEncoding = kEncodingAnsiRuntime);

    ULONGLONG GetPosition() const override;
    ULONGLONG Seek(LONGLONG offset, UINT origin) override;
    ULONGLONG GetLength() const override;
    // Straight to the operating-system handle, past the stream's buffer.
    void Write(const void* buffer, UINT count) override;
    void WriteString(LPCTSTR text) override;
    using CStdioFile::ReadString;
    BOOL ReadString(CString& line) override;

    virtual bool OpenRead(LPCTSTR path);
    // Creates or truncates the file and writes the encoding's byte-order mark.
    virtual bool OpenWrite(LPCTSTR path, int encoding);

    int GetEncoding() const { return m_encoding; }
    bool IsUnicode() const
    {
        return m_encoding == kEncodingUtf8 || m_encoding == kEncodingUtf16LE || m_encoding == kEncodingUtf16BE;
    }

private:
    bool ReadAnsiRuntime(CString& line);
    bool ReadUtf8(CString& line);
    bool ReadUtf16(CString& line, bool bigEndian);
    bool ReadCodePage(CString& line);
    void Detect(ULONGLONG length);

    int m_encoding;
    int m_defaultEncoding;
    int m_markLength = 0;
};
