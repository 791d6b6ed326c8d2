// SAMI: SYNC elements in an HTML-like body, language classes declared in the
// style block; one language group per class besides the store's own list.
#include "player/subtitles/subtitle_readers.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/net/xml_parser.h"
#include "framework/text/wstring_splitter.h"
#include "platform/atl/atlconv.h"
#include "player/subtitles/code_page_text.h"
#include "player/subtitles/sami_markup.h"

namespace {

struct SamiRecord {
    int start = 0;
    int end = 0;
    CString text;
};

int IntegerOf(std::string value)
{
    // Attribute values may still carry their quotes: these are skipped in front, and atoi stops at
    // the one behind. A value of nothing but quotes and blanks gives 0.
    const size_t digits = value.find_first_not_of("\"' \t");
    return digits == std::string::npos ? 0 : atoi(value.c_str() + digits);
}

CString Upper(const CString& text)
{
    CString upper = text;
    upper.MakeUpper();
    return upper;
}

// Line feeds pieces through a small state machine: style block, skipped piece or body. The body
// collects text for one pending record, which the next SYNC completes. Nothing but class
// declarations reaches the store before Finish, which has to be called once after the last line.
class SamiParser {
public:
    SamiParser(SubtitleStore& store, bool isUnicode, int charSet)
        : m_store(store), m_isUnicode(isUnicode), m_charSet(charSet)
    {}

    void Line(const CString& line)
    {
        WStringSplitter pieces(line);
        for (int i = 0; i < pieces.GetCount(); ++i) {
            // Pieces after the first lost their "<SYNC" in the split and get it back below. An
            // empty first piece means the line began with the tag.
            if (i == 0 && pieces[0].IsEmpty())
                continue;
            CString piece = i == 0 ? pieces[0] : L"<SYNC" + pieces[i];
            piece.TrimRight();
            piece.TrimLeft();
            Piece(piece);
        }
    }

    void Finish(SubtitleStore& store)
    {
        // No further SYNC will complete the last record, so it is done here; without an END of its
        // own it gets 0.
        if (!m_pendingText.IsEmpty())
            Complete(m_pendingEnd >= 0 ? m_pendingEnd : 0);
        for (const CString& cls : m_order) {
            auto& records = m_records[cls.GetString()];
            // A stable sort keeps records with the same start in file order.
            std::stable_sort(records.begin(), records.end(),
                             [](const SamiRecord& a, const SamiRecord& b) { return a.start < b.start; });
            // Overlaps are cut within one class only: 1000 to 5000 followed by a start at 3000
            // becomes 1000 to 2999.
            for (size_t i = 0; i + 1 < records.size(); ++i)
                if (records[i].end > records[i + 1].start)
                    records[i].end = records[i + 1].start - 1;
        }
        // Groups are filled in the order in which the classes first had a record; the map itself
        // would give them sorted by name.
        for (const CString& cls : m_order)
            for (const SamiRecord& record : m_records[cls.GetString()])
                store.AddToGroup(cls, SamiTextToOverride(record.text), m_isUnicode, record.start, record.end,
                                 L"Default");
        store.hasLanguages = store.groupCount > 1;
        store.languagesParallel = store.IsParallel();
    }

private:
    void Piece(CString piece)
    {
        const CString upper = Upper(piece);
        // Inside the style block any tag but a comment opener ends the block, so a missing
        // "</STYLE" does no harm. The checks below come later and can turn the state on or off
        // again for the same piece.
        if (m_inStyle && upper.Find(L"<!--") < 0 && upper.Find(L'<') >= 0)
            m_inStyle = false;
        if (upper.Find(L"<STYLE") >= 0)
            m_inStyle = true;
        if (upper.Find(L"</STYLE") >= 0)
            m_inStyle = false;
        if (upper.Find(L"<!--") >= 0 || upper.Find(L"<TITLE>") >= 0)
            m_skipLine = true;
        // The first SYNC opens the body for good, and each one cancels a skip or style state left
        // from before.
        if (upper.Find(L"<SYNC START") >= 0) {
            m_skipLine = m_inStyle = false;
            m_inBody = true;
        }
        if (!m_inBody || m_skipLine || m_inStyle) {
            // Style lines are read even while skipping, since declarations often share a line with
            // the comment opener.
            if (m_inStyle)
                StyleLine(piece, upper);
        } else {
            Body(piece, upper);
        }
        // "<!--" and "<TITLE>" contain "<" themselves, so the skip they set ends with their own
        // piece.
        if (m_skipLine && (upper.Find(L'>') >= 0 || upper.Find(L'<') >= 0))
            m_skipLine = false;
    }

    void Body(CString& piece, const CString& upper)
    {
        if (m_store.autoBrTag && !upper.IsEmpty() && upper.Right(4) != L"<BR>")
            piece += L"<br>";
        if (upper.Find(L"<SYNC") >= 0) {
            std::vector<KW::System::Net::XMLElement> elements;
            // bytes points into this object's buffer, so it must live until the parse is done.
            // Attributes are read from the upper-case copy, and class names therefore come out in
            // upper case.
            const CW2A utf8(upper.GetString(), CP_UTF8);
            const char* bytes = utf8;
            KW::System::Net::ParseXMLElements(elements, bytes, strlen(bytes), false, false, "SYNC|P", nullptr);
            int start = m_pendingStart, end = -1;
            CString cls = m_pendingClass;
            // A P after its SYNC overrides the class, so "<SYNC START=1000><P CLASS=ENCC>" gives
            // start 1000 and class ENCC.
            for (const auto& element : elements) {
                if (_stricmp(element.name.c_str(), "SYNC") == 0) {
                    start = IntegerOf(element.GetAttribute("START"));
                    cls = CString(element.GetAttribute("CLASS").c_str());
                    CString endValue(element.GetAttribute("END").c_str());
                    endValue.Trim();
                    // -1 stands for no END, which keeps it apart from a real END of 0.
                    end = endValue.IsEmpty() ? -1 : IntegerOf(element.GetAttribute("END"));
                } else {
                    cls = CString(element.GetAttribute("CLASS").c_str());
                }
            }
            // The old record is completed before its fields are overwritten. Without an END it
            // lasts until this start: 1000 followed by 3000 gives 1000 to 3000.
            if (!m_pendingText.IsEmpty())
                Complete(m_pendingEnd >= 0 ? m_pendingEnd : start);
            m_pendingStart = start;
            m_pendingEnd = end;
            m_pendingClass = cls;
            m_pendingText.Empty();
        }
        m_pendingClass.Trim(L"\"'");
        // Pieces without a SYNC continue the pending text. Tags stay in it, the SYNC itself
        // included, until Finish converts the whole record.
        m_pendingText += piece;
    }

    void Complete(int end)
    {
        // Text without a class goes to the first class the style block declared.
        const CString cls = m_pendingClass.IsEmpty() ? m_firstClass : m_pendingClass;
        auto& records = m_records[cls.GetString()];
        if (records.empty() && std::find(m_order.begin(), m_order.end(), cls) == m_order.end())
            m_order.push_back(cls);
        records.push_back({m_pendingStart, end, m_pendingText});
    }

    // The text after a key such as "LANG:" up to the next ";", trimmed.
    bool Value(const CString& piece, const CString& upper, const wchar_t* key, CString& value) const
    {
        // The key is found in the upper-case copy and the value cut from the original at the same
        // offset, which keeps its case. If the key is missing, value keeps what it had.
        const int at = upper.Find(key);
        if (at < 0)
            return false;
        const int from = at + static_cast<int>(wcslen(key));
        const int semicolon = piece.Find(L';', from);
        value = semicolon < 0 ? piece.Mid(from) : piece.Mid(from, semicolon - from);
        value.Trim();
        if (!m_isUnicode)
            value = OverrideTextToWide(value, m_charSet);
        return true;
    }

    void StyleLine(const CString& piece, const CString& upper)
    {
        // ".ENCC { Name: English; lang: en-US; }" gives class ENCC, name English and language
        // en-US. The fields last from line to line, so a declaration may be spread over several;
        // each line then calls AddClass with what is known so far.
        Value(piece, upper, L"LANG:", m_language);
        Value(piece, upper, L"NAME:", m_displayName);
        if (piece.GetLength() && piece[0] == L'.') {
            const int brace = piece.Find(L'{');
            m_className = brace < 0 ? piece : piece.Left(brace);
            m_className.Trim(L". \t");
            if (!m_isUnicode)
                m_className = OverrideTextToWide(m_className, m_charSet);
        }
        if (m_className.IsEmpty())
            return;
        m_store.AddClass(m_className, m_displayName.IsEmpty() ? m_className : m_displayName,
                         m_language.IsEmpty() ? m_className : m_language);
        if (m_firstClass.IsEmpty())
            m_firstClass = m_className;
    }

    SubtitleStore& m_store;
    const bool m_isUnicode;
    const int m_charSet;
    bool m_inStyle = false, m_skipLine = false, m_inBody = false;
    CString m_pendingText, m_pendingClass;
    int m_pendingStart = 0, m_pendingEnd = -1;
    CString m_firstClass;
    CString m_className, m_displayName, m_language;
    std::map<std::wstring, std::vector<SamiRecord>> m_records;
    std::vector<CString> m_order;
};

// Reads on until a line proves the format, to the end of the file if none does, so the caller has
// to restore the position.
bool LooksLikeSami(EncodedTextFile& file)
{
    CString line;
    while (file.ReadString(line)) {
        line.MakeUpper();
        if (line.Find(L"<SAMI>") >= 0 || (line.Find(L"<SYNC") >= 0 && line.Find(L"START") >= 0))
            return true;
    }
    return false;
}

}  // namespace

bool ReadSami(EncodedTextFile& file, SubtitleStore& store, int charSet)
{
    const ULONGLONG begin = file.GetPosition();
    // The store's text is cleared before the test, so it is gone even when the file turns out not
    // to be SAMI.
    store.ClearText();
    const bool sami = LooksLikeSami(file);
    // Back to the start either way: the next reader of the table reads from here.
    file.Seek(static_cast<LONGLONG>(begin), CFile::begin);
    if (!sami)
        return false;
    SamiParser parser(store, file.IsUnicode(), charSet);
    CString line;
    while (file.ReadString(line))
        parser.Line(line);
    file.Seek(static_cast<LONGLONG>(begin), CFile::begin);
    // Finish sorts, trims and adds all records. The result is true for any file recognised as
    // SAMI, even one without records.
    parser.Finish(store);
    return true;
}
