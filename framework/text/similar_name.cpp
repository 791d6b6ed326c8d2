#include "framework/text/similar_name.h"

#include "framework/text/delimited_text.h"

#include <algorithm>

namespace {

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

void RemoveSpaces(CString& s)
{
    CString out;
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] != L' ')
            out.AppendChar(s[i]);
    s = out;
}

// Equal positions of two parts; exact-letter stops at the first difference.
int CountEqualPositions(const CString& a, const CString& b, bool exactLetter)
{
    const int m = std::max(a.GetLength(), b.GetLength());
    int count = 0;
    for (int j = 0; j < m; ++j) {
        if (j >= a.GetLength() || j >= b.GetLength())
            break;
        if (a[j] == b[j])
            ++count;
        else if (exactLetter)
            break;
    }
    return count;
}

void ReduceForOrdering(CString& s)
{
    const int slash = std::max(s.ReverseFind(L'\\'), s.ReverseFind(L'/'));
    if (slash >= 0)
        s = s.Mid(slash + 1);
    CStringRemoveExtension(s);
    NormalizeNameSeparators(s);
    s.Replace(L' ', L'.');
    s.MakeLower();
}

}  // namespace

bool IsDigitString(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

void NormalizeNameSeparators(CString& text)
{
    text.Replace(L'_', L'.');
    text.Replace(L'-', L'.');
}

void CStringRemoveExtension(CString& text)
{
    const int dot = text.ReverseFind(L'.');
    const int slash = std::max(text.ReverseFind(L'\\'), text.ReverseFind(L'/'));
    if (dot > slash)
        text = text.Left(dot);
}

uint64_t ParseDigitRun(const CString& text)
{
    uint64_t number = 0;
    int gap = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (!IsDigit(c)) {
            ++gap;
            continue;
        }
        if (!(gap != 0 && c == L'0'))
            number = number * 10 + static_cast<uint64_t>(c - L'0');
        gap = 0;
    }
    return number;
}

namespace {

CString PrepareName(const CString& name, bool useSpace)
{
    CString s(name);
    s.MakeLower();
    if (!useSpace)
        RemoveSpaces(s);
    NormalizeNameSeparators(s);
    return s;
}

int ScorePrepared(const DelimitedText& pa, const DelimitedText& pb, bool exactLetter)
{
    const int n = pa.GetCount();
    int64_t weight = int64_t(n <= 1 ? 100 : n == 2 ? 70 : 60) << 16;
    int64_t total = 0;
    for (int i = 0; i < n; ++i) {
        const CString ai = pa.GetPart(i);
        const CString bi = pb.GetPart(i);
        const int m = std::max(ai.GetLength(), bi.GetLength());
        int count = CountEqualPositions(ai, bi, exactLetter);
        if (count == 0 && IsDigitString(ai) && IsDigitString(bi))
            count = m;
        if (m > 0)
            total += static_cast<int32_t>(count * weight / m);
        weight >>= 1;
    }
    return static_cast<int>(total >> 16);
}

}  // namespace

int SimilarFileNameScore(const CString& name, const CString& other, bool useSpace, bool exactLetter)
{
    DelimitedText pa(L"."), pb(L".");
    pa.Split(PrepareName(name, useSpace));
    pb.Split(PrepareName(other, useSpace));
    return ScorePrepared(pa, pb, exactLetter);
}

bool MatchSimilarFileName(const CString& name, const CString& other, int accuracy, bool useSpace, bool exactLetter)
{
    const CString a = PrepareName(name, useSpace);
    const CString b = PrepareName(other, useSpace);
    DelimitedText pa(L"."), pb(L".");
    pa.Split(a);
    pb.Split(b);
    // Short numbered names (01, 02) match when their widths agree.
    if (pa.GetCount() == 1 && a.GetLength() < 5 && IsDigitString(a) && IsDigitString(b))
        return a.GetLength() == b.GetLength();
    return ScorePrepared(pa, pb, exactLetter) >= accuracy;
}

namespace {

// Sort key of one part: its letters, the number of its digits, the part.
struct PartKey {
    CString letters;
    uint64_t number;
    CString text;
};

PartKey KeyOf(const CString& part)
{
    PartKey key{CString(), ParseDigitRun(part), part};
    for (int i = 0; i < part.GetLength(); ++i)
        if (!IsDigit(part[i]))
            key.letters.AppendChar(part[i]);
    return key;
}

// -1, 0 or 1; a total order on parts, so the order of names built from it
// part by part is one too.
int ComparePart(const CString& a, const CString& b)
{
    const PartKey x = KeyOf(a);
    const PartKey y = KeyOf(b);
    if (const int c = x.letters.Compare(y.letters))
        return c < 0 ? -1 : 1;
    if (x.number != y.number)
        return x.number < y.number ? -1 : 1;
    const int c = x.text.Compare(y.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool CompareSimilarFileOrder(const CString& name, const CString& other)
{
    CString a(name), b(other);
    ReduceForOrdering(a);
    ReduceForOrdering(b);
    DelimitedText pa(L"."), pb(L".");
    pa.Split(a);
    pb.Split(b);
    const int common = std::min(pa.GetCount(), pb.GetCount());
    for (int i = 0; i < common; ++i)
        if (const int c = ComparePart(pa.GetPart(i), pb.GetPart(i)))
            return c < 0;
    if (pa.GetCount() != pb.GetCount())
        return pa.GetCount() < pb.GetCount();
    // Names equal but for case, folder or extension: the full text decides.
    return name.Compare(other) < 0;
}
