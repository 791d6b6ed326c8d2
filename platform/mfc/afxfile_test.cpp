#include "platform/mfc/afxfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Files live in a folder of this test program's own.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        dir.Format(L"%svaz_mfc_tests_%lu", tmp, GetCurrentProcessId());
        CreateDirectoryW(dir, nullptr);
    }
    void TearDown() override
    {
        for (auto& f : made)
            DeleteFileW(f);
        RemoveDirectoryW(dir);
    }
    CString Path(LPCWSTR name)
    {
        CString p = dir + L"\\" + name;
        made.push_back(p);
        return p;
    }
    void WriteBytes(const CString& path, const std::string& bytes)
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        f.Close();
    }
    std::string ReadBytes(const CString& path)
    {
        CFile f(path, CFile::modeRead | CFile::shareDenyNone);
        std::string s(static_cast<size_t>(f.GetLength()), '\0');
        EXPECT_EQ(s.size(), f.Read(s.data(), static_cast<UINT>(s.size())));
        return s;
    }
    CString dir;
    std::vector<CString> made;
};

}  // namespace

TEST_F(FileTest, BinaryReadWriteSeek)
{
    CString path = Path(L"bin.dat");
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_STREQ(L"bin.dat", f.GetFileName());
    f.Write("0123456789", 10);
    EXPECT_EQ(10u, f.GetLength());
    EXPECT_EQ(4u, f.Seek(4, CFile::begin));
    char buf[16] = {};
    EXPECT_EQ(3u, f.Read(buf, 3));
    EXPECT_STREQ("456", buf);
    EXPECT_EQ(9u, f.Seek(-1, CFile::end));
    EXPECT_EQ(1u, f.Read(buf, 16));  // short at the end
    EXPECT_EQ(0u, f.Read(buf, 16));
    f.SetLength(5);
    EXPECT_EQ(5u, f.GetLength());
    f.SeekToBegin();
    EXPECT_EQ(0u, f.GetPosition());
    f.Close();
    EXPECT_EQ(CFile::hFileNull, f.m_hFile);
    EXPECT_EQ("01234", ReadBytes(path));

    // Without modeNoTruncate, modeCreate empties an existing file.
    CFile keep(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    EXPECT_EQ(5u, keep.GetLength());
    keep.Close();
    CFile trunc(path, CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(0u, trunc.GetLength());
}

TEST_F(FileTest, ErrorsAreReportedOrThrown)
{
    CString missing = dir + L"\\missing.txt";
    CFile f;
    CFileException error;
    EXPECT_FALSE(f.Open(missing, CFile::modeRead, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, error.m_lOsError);
    EXPECT_EQ(CFile::hFileNull, f.m_hFile);

    int thrown = -1;
    try {
        CFile g(missing, CFile::modeRead);
    } catch (CFileException* e) {
        thrown = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CFileException::fileNotFound, thrown);

    CString path = Path(L"shared.dat");
    WriteBytes(path, "abc");
    CFile reader(path, CFile::modeRead | CFile::shareDenyWrite);
    CFile writer;
    EXPECT_FALSE(writer.Open(path, CFile::modeWrite | CFile::shareDenyNone, &error));
    EXPECT_EQ(CFileException::sharingViolation, error.m_cause);
    CFile second;
    EXPECT_TRUE(second.Open(path, CFile::modeRead | CFile::shareDenyNone));
    second.Close();

    thrown = -1;
    try {
        reader.Seek(-10, CFile::begin);
    } catch (CFileException* e) {
        thrown = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CFileException::badSeek, thrown);

    thrown = -1;
    try {
        reader.Write("x", 1);  // opened for reading only
    } catch (CFileException* e) {
        thrown = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CFileException::accessDenied, thrown);
    reader.Abort();
    reader.Abort();  // harmless when closed
}

TEST_F(FileTest, AttachedHandleIsNotClosedByDestructor)
{
    CString path = Path(L"attached.dat");
    WriteBytes(path, "xyz");
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    {
        CFile f(h);
        char c;
        EXPECT_EQ(1u, f.Read(&c, 1));
    }
    DWORD flags = 0;
    EXPECT_TRUE(GetHandleInformation(h, &flags));
    CloseHandle(h);
}

TEST_F(FileTest, StdioTextModeTranslatesLineEnds)
{
    CString path = Path(L"text.txt");
    {
        CStdioFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString(L"first\nsecond\n\nlast");
        f.WriteString(L"\x00E9\x00FF");
    }
    EXPECT_EQ("first\r\nsecond\r\n\r\nlast\xE9\xFF", ReadBytes(path));

    CStdioFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead | CFile::shareDenyWrite));  // text is the default
    ASSERT_NE(nullptr, f.m_pStream);
    EXPECT_NE(CFile::hFileNull, f.m_hFile);
    CString line;
    std::vector<CString> lines;
    while (f.ReadString(line) && lines.size() < 10)
        lines.push_back(line);
    ASSERT_EQ(4u, lines.size());
    EXPECT_STREQ(L"first", lines[0]);
    EXPECT_STREQ(L"second", lines[1]);
    EXPECT_STREQ(L"", lines[2]);
    EXPECT_STREQ(L"last\x00E9\x00FF", lines[3]);  // bytes keep their values
    EXPECT_TRUE(line.IsEmpty());

    f.SeekToBegin();
    wchar_t buf[64];
    ASSERT_NE(nullptr, f.ReadString(buf, 64));
    EXPECT_STREQ(L"first\n", buf);  // the buffer form keeps the line end
    f.Close();
    EXPECT_EQ(nullptr, f.m_pStream);
}

TEST_F(FileTest, StdioLongLinesAndBinaryMode)
{
    CString path = Path(L"long.txt");
    CString longLine(L'x', 1000);
    {
        CStdioFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.WriteString(longLine + L"\n" + L"tail\r\n");
    }
    {
        CStdioFile in(path, CFile::modeRead);
        CString line;
        ASSERT_TRUE(in.ReadString(line));
        EXPECT_EQ(longLine, line);
        ASSERT_TRUE(in.ReadString(line));
        EXPECT_STREQ(L"tail\r", line);  // a CR written before LF stays
        EXPECT_FALSE(in.ReadString(line));
    }
    {
        // Binary mode: bytes untranslated; strings are UTF-16 units as they are.
        CStdioFile in(path, CFile::modeRead | CFile::typeBinary);
        EXPECT_EQ(1000u, in.Seek(1000, CFile::begin));
        char raw[9] = {};
        EXPECT_EQ(9u, in.Read(raw, 9));
        EXPECT_EQ(std::string("\r\ntail\r\r\n"), std::string(raw, 9));
        EXPECT_EQ(in.GetLength(), in.GetPosition());
    }
    CString wide = Path(L"wide.bin");
    {
        CStdioFile out(wide, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        out.WriteString(L"\xD55C\n");
    }
    EXPECT_EQ(std::string("\x5C\xD5\n\0", 4), ReadBytes(wide));
    CStdioFile in(wide, CFile::modeRead | CFile::typeBinary);
    CString line;
    ASSERT_TRUE(in.ReadString(line));
    EXPECT_STREQ(L"\xD55C", line);
}

TEST_F(FileTest, StdioTextModeEndsAtCtrlZ)
{
    CString path = Path(L"ctrlz.txt");
    WriteBytes(path, "one\r\ntwo\x1Ahidden\r\n");
    CStdioFile f(path, CFile::modeRead | CFile::typeText);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ(L"one", line);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ(L"two", line);
    EXPECT_FALSE(f.ReadString(line));
}

TEST_F(FileTest, StdioTextModeRejectsWideCharacters)
{
    CString path = Path(L"wide.txt");
    CStdioFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    int thrown = -1;
    try {
        f.WriteString(L"\xD55C");  // Hangul: no byte of the same value
    } catch (CFileException* e) {
        thrown = e->m_cause;
        e->Delete();
    }
    EXPECT_NE(-1, thrown);
}
