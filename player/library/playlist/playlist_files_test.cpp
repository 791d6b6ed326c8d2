// Playlist files: ASX written byte for byte and read back through Wine's
// MSXML, portable paths, ASX addresses served from 127.0.0.1, PLS text and
// the automatic last playlist.
#include "splitters/testing/http_server.h"

#include "player/library/playlist/testing/playlist_fixture.h"

#include <windows.h>

#include "player/library/playlist/playlist_formats.h"
#include "player/settings/pages/page_general.h"

using OvMMPlayer::PlayListEntry;
using testing_support::LocalHttpServer;

namespace {

// Binary mode keeps CR LF as two bytes; text mode would fold them and hide a wrong line end.
std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The length of -1 makes the first call count the terminator, hence the minus 1. The second call
// gets that byte back as size plus 1 and writes its zero over the string's own terminator.
std::string Utf8(const std::wstring& text)
{
    std::string out(::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr) - 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()) + 1, nullptr, nullptr);
    return out;
}

LocalHttpServer::Response Serve(const std::string& text)
{
    LocalHttpServer::Response response;
    response.body.assign(text.begin(), text.end());
    return response;
}

class PlaylistFiles : public PlaylistTest::Fixture {};

// The first title holds all five characters that XML escapes, and an accented letter that becomes
// the two bytes C3 A9 in UTF-8.
TEST_F(PlaylistFiles, AsxIsWrittenAsLaidOut)
{
    const std::wstring a = File(L"a.avi");
    list_.AddFile(a, 0, L"Tom & Jerry <1> \"q\" 'x' \u00e9", PlayListEntry::kFile);
    // This title already looks like an entity. Its ampersand must be escaped again, or reading it
    // back would give a bare ampersand.
    list_.AddFile(L"http://127.0.0.1/s?a=1&b=2", 0, L"&amp;", PlayListEntry::kUrl);
    const std::wstring out = (dir_ / L"list.xpl").wstring();
    ASSERT_TRUE(list_.SaveAsx(out));
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<asx version = \"3.0\" >\r\n\r\n"
        "<entry>\r\n\t<title>Tom &amp; Jerry &lt;1&gt; &quot;q&quot; &apos;x&apos; \xc3\xa9</title>\r\n"
        "\t<ref href = \"" + Utf8(a) + "\" />\r\n</entry>\r\n\r\n"
        "<entry>\r\n\t<title>&amp;amp;</title>\r\n"
        "\t<ref href = \"http://127.0.0.1/s?a=1&amp;b=2\" />\r\n</entry>\r\n\r\n"
        "</asx>";
    EXPECT_EQ(ReadBytes(out), expected);

    // Read back: the same rows, titles and paths.
    std::vector<std::wstring> titles = Titles();
    // Taken as strings before RemoveAll, so they outlive the rows they are compared with.
    std::vector<std::wstring> paths{list_.GetItemPath(0), list_.GetItemPath(1)};
    list_.RemoveAll();
    ASSERT_TRUE(list_.LoadAsx(out, false, true));
    EXPECT_EQ(Titles(), titles);
    EXPECT_EQ(list_.GetItemPath(0), paths[0]);
    EXPECT_EQ(list_.GetItemPath(1), paths[1]);
    EXPECT_EQ(list_.GetEntry(0)->kind, PlayListEntry::kFile);
    EXPECT_EQ(list_.GetEntry(1)->kind, PlayListEntry::kUrl);
    // And written again, byte for byte.
    const std::wstring again = (dir_ / L"again.xpl").wstring();
    ASSERT_TRUE(list_.SaveAsx(again));
    EXPECT_EQ(ReadBytes(again), expected);
}

TEST_F(PlaylistFiles, AFailedSaveReportsItAndKeepsTheOldFile)
{
    const std::wstring out = (dir_ / L"keep.xpl").wstring();
    list_.AddFile(File(L"a.avi"), 0, L"A", PlayListEntry::kFile);
    ASSERT_TRUE(list_.SaveAsx(out));
    const std::string before = ReadBytes(out);
    // The temporary file beside it cannot be made: a folder has its name.
    std::filesystem::create_directory(out + L".tmp");
    // A second row makes the new document differ from the old one, so a save that wrongly went
    // through would show in the bytes.
    list_.AddFile(File(L"b.avi"), 0, L"B", PlayListEntry::kFile);
    EXPECT_FALSE(list_.SaveAsx(out));
    EXPECT_EQ(ReadBytes(out), before);
    // Here the temporary file fails for another reason: its folder does not exist.
    EXPECT_FALSE(list_.SaveAsx((dir_ / L"no\\such\\folder.xpl").wstring()));
}

TEST_F(PlaylistFiles, OlderAndHandWrittenAsxFilesRead)
{
    const std::wstring a = File(L"a.avi");
    const std::wstring b = File(L"b b.avi");
    const std::wstring empty = File(L"empty.avi", "");
    // Upper-case names, two refs in an entry, a missing and an empty file, a
    // remote reference, an entry without title.
    const std::wstring path = File(L"old.asx", Utf8(
        L"<ASX version=\"3.0\"><Entry><Title>Two &amp; refs</Title><REF HREF=\"" + a + L"\"/><Ref Href=\"" + b +
        L"\"/></Entry><entry><ref href=\"" + (dir_ / L"missing.avi").wstring() + L"\"/><ref href=\"" + empty +
        L"\"/><ref href=\"mms://127.0.0.1/live\"/></entry><entry><title>x</title><ref/></entry></ASX>"));
    // Loaded below without clearing, so this row must still come first.
    list_.AddFile(L"C:\\kept.avi", 0, L"kept", PlayListEntry::kFile);
    ASSERT_TRUE(list_.LoadAsx(path, false, false));
    // The first entry gives two rows for its two refs. The second loses its missing and its empty
    // file and keeps the mms address, whose row is named after the last part of the address for
    // want of a title. The third has a ref without href and gives nothing.
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"kept", L"Two & refs", L"Two & refs", L"live"}));
    EXPECT_EQ(list_.GetItemPath(2), b);
    EXPECT_EQ(list_.GetEntry(3)->kind, PlayListEntry::kUrl);
}

// Every load here asks for clearing, so the kept row shows that refusal comes before RemoveAll.
TEST_F(PlaylistFiles, MalformedAsxIsRefusedAndTheListKept)
{
    list_.AddFile(L"C:\\kept.avi", 0, L"kept", PlayListEntry::kFile);
    // A run of unended comments kept Wine's parser busy for minutes.
    std::string comments = "<asx><entry><title>a</title><ref href=\"http://h/x\"/></entry>";
    for (int i = 0; i < 128000; ++i)
        comments += "<!--";
    // The first text lacks its closing asx tag, the second has a DOCTYPE and fails through
    // ProhibitDTD, and the third must be stopped by the comment check before the parser sees it.
    for (const std::string& text : {std::string("<asx><entry><title>a</title><ref href=\"http://h/x\"/></entry>"),
                                   std::string("<!DOCTYPE asx [<!ENTITY e SYSTEM \"file:///c:/windows/win.ini\">]>"
                                               "<asx><entry><title>&e;</title><ref href=\"http://h/x\"/></entry></asx>"),
                                   comments}) {
        const std::wstring path = File(L"bad.asx", text);
        EXPECT_FALSE(list_.LoadAsx(path, false, true)) << text.substr(0, 80);
        EXPECT_EQ(Titles(), std::vector<std::wstring>{L"kept"});
    }
    // A missing file is an empty document: nothing read, nothing cleared.
    EXPECT_TRUE(list_.LoadAsx((dir_ / L"none.asx").wstring(), false, true));
    EXPECT_EQ(list_.GetItemCount(), 1);
}

// Of six refs three stay. The local file exists, so only its coming from an address keeps it out;
// the share has no colon, and the file scheme is not among those accepted.
TEST_F(PlaylistFiles, RemoteAsxGivesOnlyNetworkReferences)
{
    const std::wstring local = File(L"local.avi");
    LocalHttpServer server(Serve(Utf8(
        L"<ASX><ENTRY><TITLE>Radio</TITLE><REF HREF=\"http://127.0.0.1/a.mp3\"/><REF HREF=\"" + local +
        L"\"/><REF HREF=\"\\\\host\\share\\x.avi\"/><REF HREF=\"Https://127.0.0.1/b\"/><REF HREF=\"ftp://h/c\"/>"
        L"<REF HREF=\"file:///c:/x.avi\"/></ENTRY></ASX>")));
    // This row must be gone after the load, which the count of 3 confirms.
    list_.AddFile(L"C:\\old.avi", 0, L"", PlayListEntry::kFile);
    ASSERT_TRUE(list_.LoadAsx(server.Url(L"/list.asx"), true, true));
    ASSERT_EQ(list_.GetItemCount(), 3);
    EXPECT_EQ(list_.GetItemPath(0), L"http://127.0.0.1/a.mp3");
    // The scheme is compared in lower case, but the row keeps the address as it was written.
    EXPECT_EQ(list_.GetItemPath(1), L"Https://127.0.0.1/b");
    EXPECT_EQ(list_.GetItemPath(2), L"ftp://h/c");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list_.GetEntry(row)->kind, PlayListEntry::kUrl);
    // A failed fetch reads nothing and keeps the list.
    LocalHttpServer missing([] {
        LocalHttpServer::Response r;
        r.status = 404;
        return r;
    }());
    // The answer is true although the server sent 404: an empty text is a document without
    // entries, not an error.
    EXPECT_TRUE(list_.LoadAsx(missing.Url(L"/none.asx"), true, true));
    EXPECT_EQ(list_.GetItemCount(), 3);
}

// Numbers decide where an entry ends. In the second case File2 comes first and File1 does not
// exceed it, so no new entry starts and a.mp3 takes the place of b.mp3. In the first, Length1,
// NumberOfEntries and Version leave no leading digits once the key words are removed, and are
// ignored.
TEST_F(PlaylistFiles, PlsQuirks)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::pair<std::wstring, std::wstring>> entries;
    } cases[] = {
        {L"[playlist]\r\nFile1=a.mp3\r\nTitle1=A\r\nLength1=-1\r\nFile2=b.mp3\r\nNumberOfEntries=2\r\nVersion=2",
         {{L"a.mp3", L"A"}, {L"b.mp3", L""}}},
        {L"File2=b.mp3\nFile1=a.mp3\n", {{L"a.mp3", L""}}},
        {L"  File1 = http://h/s?x=1&y=2  \r\n", {{L" http://h/s?x=1&y=2", L""}}},
        {L"File1=http://h/s?x=1&y=2\n", {{L"http://h/s?x=1&y=2", L""}}},
        {L"File1=\nFileX=c\nfile3=c.mp3\n", {{L"c.mp3", L""}}},
        {L"\n", {}},
    };
    // Spaces around the whole line are trimmed, but one after the equals sign stays in the value,
    // as the third case expects. A lone line break is a text without entries and still parses.
    for (const Case& c : cases) {
        std::vector<std::pair<std::wstring, std::wstring>> entries;
        EXPECT_TRUE(OvMMPlayer::ParsePlsText(c.text, entries)) << c.text;
        EXPECT_EQ(entries, c.entries) << c.text;
    }
    std::vector<std::pair<std::wstring, std::wstring>> none;
    EXPECT_FALSE(OvMMPlayer::ParsePlsText(L"", none));

    // An over-long line is skipped, the rows around it are read.
    const std::wstring text = L"File1=a.mp3\nFile2=" + std::wstring(1100, L'x') + L"\nFile3=c.mp3\n";
    // The File2 line has 1106 characters, above the limit, so only entries 1 and 3 arrive.
    EXPECT_TRUE(list_.LoadPls(text, true));
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"a.mp3", L"c.mp3"}));
    EXPECT_EQ(list_.GetEntry(0)->kind, PlayListEntry::kOther);
    // An empty text is refused before anything is cleared, so both rows remain although clearing
    // was asked for.
    EXPECT_FALSE(list_.LoadPls(L"", true));
    EXPECT_EQ(list_.GetItemCount(), 2);
}

// Reading the last playlist takes both the option and the argument of CreateFor. The second dialog
// has only the option, the third only the argument, and both start empty.
TEST_F(PlaylistFiles, TheLastPlaylistIsSavedAtDestructionAndLoadedAtStart)
{
    rig_.SetOption(0, OvMMPlayer::Option::PageGeneral::kRemeberLatestPlayList, 1);
    // A real file is needed, since LoadAsx drops local paths that are missing or empty.
    list_.AddFile(File(L"a.avi"), 0, L"A", PlayListEntry::kFile);
    list_.AddFile(L"http://127.0.0.1/b", 0, L"B", PlayListEntry::kUrl);
    list_.DestroyWindow();
    EXPECT_TRUE(std::filesystem::exists(dir_ / L"config" / L"lastautosave.config"));

    OvMMPlayer::CPlayListDialog next(handler_);
    ASSERT_TRUE(next.CreateFor(nullptr, true));
    EXPECT_EQ(next.GetItemCount(), 2);
    OvMMPlayer::CPlayListDialog opened(handler_);
    ASSERT_TRUE(opened.CreateFor(nullptr, false));  // the program opens a file
    EXPECT_EQ(opened.GetItemCount(), 0);
    rig_.SetOption(0, OvMMPlayer::Option::PageGeneral::kRemeberLatestPlayList, 0);
    OvMMPlayer::CPlayListDialog off(handler_);
    ASSERT_TRUE(off.CreateFor(nullptr, true));
    EXPECT_EQ(off.GetItemCount(), 0);
    // DestroyWindow took the window of list_, so it gets a new one here, without reading the saved
    // list.
    ASSERT_TRUE(list_.CreateFor(nullptr, false));
}

}  // namespace
