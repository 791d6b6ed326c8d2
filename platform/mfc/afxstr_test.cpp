/*
 * Exercises the wide and narrow strings through their public interface, mostly against literal
 * expected values. Each test builds its own strings and depends on no other test.
 * LoadStringFromResources also needs a string table in the module that LoadString reads, with
 * entries 4101 and 4102 and without 4999. The later tests turn to raw buffers, conversions and the
 * sharing of text between copies, where mistakes would show up in a string other than the one
 * being changed.
 */
#include "platform/mfc/afxstr.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

TEST(CString, FormatUsesRuntimeConventions)
{
    CString s;
    // %s takes wide text and %S narrow text here; the CStringA call below swaps them. 1 << 40 is
    // 1099511627776 and needs the 64-bit specifier, and %05.1f pads 3.1 to "003.1".
    s.Format(L"%s|%S|%d|%I64d|%05.1f|%x|%c", L"wide", "narrow", -42, 1LL << 40, 3.14159, 255, L'Z');
    EXPECT_STREQ(L"wide|narrow|-42|1099511627776|003.1|ff|Z", s);

    CStringA a;
    a.Format("%s|%S|%u", "narrow", L"wide", 7u);
    EXPECT_STREQ("narrow|wide|7", a);

    // Long output is not truncated, and AppendFormat keeps what is there.
    CString longer;
    longer.Format(L"%0500d", 1);
    EXPECT_EQ(500, longer.GetLength());
    s = L"x=";
    s.AppendFormat(L"%d,%d", 1, 2);
    EXPECT_STREQ(L"x=1,2", s);
    // Empty output still replaces the old text, because Format assigns where AppendFormat only
    // adds.
    s.Format(L"");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, Searching)
{
    const CString s(L"a.b.c.txt");
    EXPECT_EQ(1, s.Find(L'.'));
    EXPECT_EQ(3, s.Find(L'.', 2));
    EXPECT_EQ(-1, s.Find(L'.', 100));
    EXPECT_EQ(5, s.Find(L".txt"));
    EXPECT_EQ(-1, s.Find(L".TXT"));
    // The text has 9 characters: an empty search string matches at the end but not beyond it.
    EXPECT_EQ(9, s.Find(L"", 9));
    EXPECT_EQ(-1, s.Find(L"", 10));
    EXPECT_EQ(5, s.ReverseFind(L'.'));
    EXPECT_EQ(-1, s.ReverseFind(L'/'));
    EXPECT_EQ(1, s.FindOneOf(L"/.\\"));
    EXPECT_STREQ(L"a", s.SpanExcluding(L"."));
    EXPECT_STREQ(L"", s.SpanIncluding(L"."));
}

TEST(CString, ExtractionClampsArguments)
{
    const CString s(L"abcdef");
    // The rows cover a count past the end, a negative start, a start at and past the end, and a
    // negative count.
    struct {
        int first, count;
        const wchar_t* want;
    } cases[] = {
        {0, 3, L"abc"}, {2, 100, L"cdef"}, {-5, 2, L"ab"}, {6, 1, L""}, {10, 1, L""}, {1, -1, L""},
    };
    for (auto& c : cases)
        EXPECT_STREQ(c.want, s.Mid(c.first, c.count)) << c.first << "," << c.count;
    EXPECT_STREQ(L"def", s.Mid(3));
    EXPECT_STREQ(L"ab", s.Left(2));
    EXPECT_STREQ(L"abcdef", s.Left(99));
    EXPECT_STREQ(L"", s.Left(-1));
    EXPECT_STREQ(L"ef", s.Right(2));
    EXPECT_STREQ(L"abcdef", s.Right(99));
}

TEST(CString, EditingReturnsCountsAndLengths)
{
    CString s(L"one two one two");
    EXPECT_EQ(2, s.Replace(L"one", L"1"));
    EXPECT_STREQ(L"1 two 1 two", s);
    // An empty search string matches nothing, so the text stays and the count is 0.
    EXPECT_EQ(0, s.Replace(L"", L"x"));
    EXPECT_EQ(2, s.Replace(L"two", L""));
    // Three spaces remain, two between the digits and one at the end, which is the 3 that the next
    // Replace and Remove return.
    EXPECT_STREQ(L"1  1 ", s);
    EXPECT_EQ(3, s.Replace(L' ', L'_'));
    EXPECT_EQ(3, s.Remove(L'_'));
    EXPECT_STREQ(L"11", s);
    EXPECT_EQ(4, s.Insert(1, L"ab"));
    EXPECT_STREQ(L"1ab1", s);
    EXPECT_EQ(5, s.Insert(99, L'!'));
    EXPECT_STREQ(L"1ab1!", s);
    EXPECT_EQ(3, s.Delete(1, 2));
    EXPECT_STREQ(L"11!", s);
    EXPECT_EQ(2, s.Delete(2, 99));
    EXPECT_EQ(2, s.Delete(5));

    CString growing(L"aa");
    EXPECT_EQ(2, growing.Replace(L"a", L"aa"));
    EXPECT_STREQ(L"aaaa", growing);
}

TEST(CString, TrimAndCase)
{
    CString s(L" \t\r\n text \n");
    EXPECT_STREQ(L"text", s.Trim());
    CString dots(L"..name..");
    // CString(dots) makes a temporary to trim, since the trimming methods change the string they
    // are called on.
    EXPECT_STREQ(L"name..", CString(dots).TrimLeft(L'.'));
    EXPECT_STREQ(L"..name", CString(dots).TrimRight(L"."));
    // The characters of the set may come in any order: dots and "n" go on the left, dots and "e"
    // on the right.
    EXPECT_STREQ(L"am", CString(dots).Trim(L".ne"));
    EXPECT_STREQ(L"", CString(L"....").Trim(L'.'));

    CString mixed(L"AbC\x00C4\x00E4");  // Latin letters and umlauts
    EXPECT_STREQ(L"abc\x00E4\x00E4", CString(mixed).MakeLower());
    EXPECT_STREQ(L"ABC\x00C4\x00C4", CString(mixed).MakeUpper());
    EXPECT_EQ(0, CString(L"Hello").CompareNoCase(L"hELLO"));
    EXPECT_LT(CString(L"abc").CompareNoCase(L"ABD"), 0);
    EXPECT_GT(CString(L"b").Compare(L"a"), 0);
    EXPECT_LT(CString(L"B").Compare(L"a"), 0);  // case-sensitive: ordinal
}

TEST(CString, Tokenize)
{
    const CString s(L";;a;bb;;c;");
    int pos = 0;
    std::vector<CString> got;
    // pos turning -1 ends the loop; the limit of 10 stops it should that never happen.
    for (CString t = s.Tokenize(L";", pos); pos != -1 && got.size() < 10; t = s.Tokenize(L";", pos))
        got.push_back(t);
    ASSERT_EQ(3u, got.size());
    EXPECT_STREQ(L"a", got[0]);
    EXPECT_STREQ(L"bb", got[1]);
    EXPECT_STREQ(L"c", got[2]);

    pos = 0;
    EXPECT_STREQ(L"", CString(L";;;").Tokenize(L";", pos));
    EXPECT_EQ(-1, pos);
    pos = 0;
    EXPECT_STREQ(L"x y", CString(L"x y").Tokenize(L",", pos));
    EXPECT_EQ(4, pos);
}

TEST(CString, BufferAccess)
{
    CString s(L"keep");
    wchar_t* p = s.GetBuffer(MAX_PATH);
    EXPECT_EQ(0, wcsncmp(p, L"keep", 4));
    wcscpy(p, L"C:\\some\\path");
    s.ReleaseBuffer();
    EXPECT_STREQ(L"C:\\some\\path", s);
    EXPECT_EQ(12, s.GetLength());

    p = s.GetBuffer(20);
    p[2] = 0;
    s.ReleaseBuffer(7);  // explicit length wins over the terminator
    EXPECT_EQ(7, s.GetLength());

    p = s.GetBufferSetLength(3);
    p[0] = L'x';
    // The zero stored at index 2 above is still there, so the scan stops at 2 and the text is
    // "x:", although the length had been set to 3.
    s.ReleaseBuffer();
    EXPECT_STREQ(L"x:", s);
}

TEST(CString, OperatorsAndConversions)
{
    CString a(L"ab");
    a += L'c';
    a += "d";  // narrow text widened in the ANSI code page
    a += CString(L"e");
    EXPECT_STREQ(L"abcde", a);
    EXPECT_TRUE(a == L"abcde");
    EXPECT_TRUE(L"abcde" == a);
    EXPECT_TRUE(a != L"x");
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
    EXPECT_STREQ(L"<abcde>", L"<" + a + L">");
    EXPECT_EQ(L'c', a[2]);
    a.SetAt(0, L'A');
    EXPECT_STREQ(L"Abcde", a);

    LPCTSTR raw = a;  // implicit read-only pointer
    EXPECT_EQ(0, wcscmp(raw, L"Abcde"));
    // The cast selects the wide pointer constructor; a bare nullptr would fit the narrow one as
    // well.
    EXPECT_TRUE(CString(static_cast<LPCTSTR>(nullptr)).IsEmpty());
    EXPECT_STREQ(L"---", CString(L'-', 3));

    CStringA narrow(a);
    EXPECT_STREQ("Abcde", narrow);
    CStringW back(narrow);
    EXPECT_EQ(a, back);

    BSTR b = a.AllocSysString();
    EXPECT_EQ(5u, SysStringLen(b));
    EXPECT_EQ(0, wcscmp(b, L"Abcde"));
    SysFreeString(b);

    std::map<CString, int> ordered{{L"b", 2}, {L"a", 1}};
    EXPECT_STREQ(L"a", ordered.begin()->first);
    // The repeated x collapses only if equal strings also hash alike.
    std::unordered_set<CString> set{L"x", L"x", L"y"};
    EXPECT_EQ(2u, set.size());
}

TEST(CString, LoadStringFromResources)
{
    CString s;
    ASSERT_TRUE(s.LoadString(4101));
    EXPECT_STREQ(L"Loaded text", s);
    EXPECT_FALSE(s.LoadString(4999));

    CString f;
    // The u suffix makes the id a UINT, which selects the overload that takes its format from the
    // string table.
    f.Format(4102u, 3, L"five");
    EXPECT_STREQ(L"3 of five", f);

    CStringA a;
    ASSERT_TRUE(a.LoadString(4101));
    EXPECT_STREQ("Loaded text", a);
}

TEST(CString, OnePointerSharedUntilWritten)
{
    static_assert(sizeof(CString) == sizeof(void*));
    CString a(L"shared text");
    CString b = a;
    EXPECT_EQ(a.GetString(), b.GetString());  // one block for both
    b.SetAt(0, L'S');
    EXPECT_STREQ(L"shared text", a);
    EXPECT_STREQ(L"Shared text", b);
    EXPECT_NE(a.GetString(), b.GetString());

    CString c = a;
    c.GetBuffer(64)[0] = L'X';  // writing through the buffer never touches the copy
    c.ReleaseBuffer();
    EXPECT_STREQ(L"shared text", a);
    EXPECT_STREQ(L"Xhared text", c);

    // Text taken from the string itself, while it changes.
    CString self(L"abc");
    // The text doubles from 3 to 6 characters and then gains "bc", the 2 characters at index 1,
    // while the block they are read from may be replaced.
    self += self;
    self.Append(self.GetString() + 1, 2);
    EXPECT_STREQ(L"abcabcbc", self);
    self.Format(L"%s-%s", self.GetString(), L"x");
    EXPECT_STREQ(L"abcabcbc-x", self);
    self.AppendFormat(L"[%s]", self.GetString());
    EXPECT_STREQ(L"abcabcbc-x[abcabcbc-x]", self);
    self = self.Mid(3, 3);
    EXPECT_STREQ(L"abc", self);

    CString empty;
    EXPECT_EQ(0, empty.GetLength());
    EXPECT_STREQ(L"", empty.GetBuffer(0));
    empty.ReleaseBuffer();
    EXPECT_TRUE(empty.IsEmpty());
    CString grown;
    // Appending one character at a time forces repeated reallocation, and the length must still
    // add up; the move then hands over that text.
    for (int i = 0; i < 1000; ++i)
        grown += L'x';
    EXPECT_EQ(1000, grown.GetLength());
    CString moved(std::move(grown));
    EXPECT_EQ(1000, moved.GetLength());
}
