/*
 * Exercises the bookmarks against a real database file, real GDI+ drawing and a real DirectShow
 * graph. BookmarkTest opens a history manager in a temporary folder and adds one BookmarkFile;
 * BookmarkSeekTest builds on it with a rendered clip and bookmarks at 10, 20 and 30 seconds. The
 * seek tests move the graph themselves and then check the returned second, the cursor and the
 * graph's position. The graph belongs to a singleton, so teardown has to reset it between tests.
 */
#include "player/library/bookmarks.h"

#include <gtest/gtest.h>

#include "platform/atl/atlbase.h"

#include <control.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include "framework/testutil/temp_folder_test.h"
#include "framework/threading/singleton.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/mfcwin/gdi.h"
#include "player/graph/filter_director.h"
#include "player/library/media_history.h"
#include "player/library/sql_params.h"

using namespace OvMMPlayer;

namespace {

// A JPEG of the given size, as the add-bookmark command stores one.
std::vector<unsigned char> MakeJpeg(int width, int height)
{
    Gdiplus::Bitmap bitmap(width, height, PixelFormat24bppRGB);
    {
        // The inner scope ends the Graphics before the bitmap is saved.
        Gdiplus::Graphics g(&bitmap);
        Gdiplus::SolidBrush red(Gdiplus::Color(255, 200, 30, 30));
        g.FillRectangle(&red, 0, 0, width, height);
    }
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    // size is in bytes and covers more than the array: the strings the entries point to, MimeType
    // among them, lie in the same buffer. The buffer must therefore live through the loop below.
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    CLSID jpeg = {};
    for (UINT i = 0; i < count; ++i)
        if (wcscmp(codecs[i].MimeType, L"image/jpeg") == 0)
            jpeg = codecs[i].Clsid;
    CComPtr<IStream> stream;
    stream.Attach(SHCreateMemStream(nullptr, 0));
    bitmap.Save(stream, &jpeg, nullptr);
    STATSTG stat = {};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<unsigned char> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero = {};
    // Saving leaves the stream's position at the end, so without this rewind the read would return
    // no bytes.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    return bytes;
}

// file_ is owned by the manager's BookmarkMan, so it is valid only while manager_ lives and until
// a test removes it.
class BookmarkTest : public TempFolderTest {
protected:
    BookmarkTest() : TempFolderTest(L"vaz_bookmark_") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        manager_ = std::make_unique<MediaHistoryManager>((dir_ / L"VazPlayerFavorite.stg").wstring());
        ASSERT_TRUE(manager_->Open());
        file_ = manager_->GetBookmarkMan()->Add(L"0123456789ABCDEF0123456789ABCDEF");
    }
    void TearDown() override
    {
        // Destroying the manager first lets go of the database file before the base class tears
        // down the folder it lies in.
        manager_.reset();
        TempFolderTest::TearDown();
    }
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        Mark mark;
        // Reads until GetAt refuses an index, so a failed read also shows up, as a list that is
        // too short.
        for (int i = 0; file_->GetAt(i, mark); ++i)
            names.push_back(mark.name);
        return names;
    }

    std::unique_ptr<MediaHistoryManager> manager_;
    BookmarkFile* file_ = nullptr;
};

TEST_F(BookmarkTest, MarksAreListedByPositionRenamedAndDeletedByIndex)
{
    auto jpeg = MakeJpeg(80, 45);
    // The marks go in as 30, 10 and 20.5, so the expected order can only come from sorting by
    // position. The quotes in one name would break a statement put together from text.
    ASSERT_TRUE(file_->Add(30, L"third", nullptr, 0));
    ASSERT_TRUE(file_->Add(10, L"Bob's \"first\"", jpeg.data(), static_cast<int>(jpeg.size())));
    ASSERT_TRUE(file_->Add(20.5, L"second", nullptr, 0));
    EXPECT_EQ(file_->GetCount(), 3);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Bob's \"first\"", L"second", L"third"}));

    Mark mark;
    ASSERT_TRUE(file_->GetAt(0, mark));
    EXPECT_EQ(mark.position, 10);
    ASSERT_TRUE(mark.thumbnail);
    // The picture must come back byte for byte, not merely as an equal image.
    EXPECT_EQ(mark.thumbnail->data, jpeg);
    ASSERT_TRUE(file_->GetAt(1, mark));
    EXPECT_EQ(mark.position, 20.5);
    EXPECT_FALSE(mark.thumbnail);  // stored as NULL

    EXPECT_TRUE(file_->Rename(0, L"it's renamed"));
    // After this delete the mark at 30 moves from index 2 to 1, which is why 2 is among the bad
    // indexes below.
    EXPECT_TRUE(file_->Delete(1));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"it's renamed", L"third"}));
    for (int bad : {2, 3, -1}) {
        EXPECT_FALSE(file_->GetAt(bad, mark)) << bad;
        EXPECT_FALSE(file_->Rename(bad, L"x")) << bad;
        EXPECT_FALSE(file_->Delete(bad)) << bad;
    }
    EXPECT_EQ(file_->GetCount(), 2);
}

TEST_F(BookmarkTest, FilesAreFoundByExactHashAndRemoveAllEmptiesTheTable)
{
    BookmarkMan* man = manager_->GetBookmarkMan();
    BookmarkFile* other = man->Add(L"FEDCBA9876543210FEDCBA9876543210");
    EXPECT_EQ(man->Add(L""), nullptr);
    file_->Add(1, L"a", nullptr, 0);
    other->Add(2, L"b", nullptr, 0);
    EXPECT_EQ(man->Find(L"FEDCBA9876543210FEDCBA9876543210"), other);
    // The lookup is case-sensitive: the same digits in lower case are another hash.
    EXPECT_EQ(man->Find(L"fedcba9876543210fedcba9876543210"), nullptr);
    EXPECT_EQ(man->GetAt(1), other);
    EXPECT_EQ(man->GetAt(2), nullptr);

    man->Remove(other);  // the rows stay
    EXPECT_EQ(man->Find(L"FEDCBA9876543210FEDCBA9876543210"), nullptr);
    EXPECT_EQ(manager_->CountRows(L"select idx from tblBookmark", {}), 2);
    // This destroys the object behind file_ as well, so the rest of the test works with a newly
    // added one.
    man->RemoveAll();
    EXPECT_EQ(man->GetCount(), 0);
    EXPECT_EQ(manager_->CountRows(L"select idx from tblBookmark", {}), 1);  // the removed object's row

    // The current media's bookmarks are those of its hash.
    BookmarkFile* current = man->Add(L"0123456789ABCDEF0123456789ABCDEF");
    manager_->SetCurrentMedia(L"C:\\a.avi", L"0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(manager_->GetCurrentBookmarks(), current);
    manager_->ClearCurrentMedia();
    EXPECT_EQ(manager_->GetCurrentBookmarks(), nullptr);

    BookmarkDVD dvd(L"DVD-ID");
    EXPECT_EQ(dvd.GetHash(), L"DVD-ID");
    EXPECT_FALSE(dvd.Add(1, L"x", nullptr, 0));
    EXPECT_EQ(dvd.SeekNext(), 0);
}

TEST_F(BookmarkTest, ThumbnailsRenderBesideTheirCaption)
{
    // The size equals the box that stored pictures are fitted into, so the picture takes up
    // exactly the first 100 pixels of the width.
    auto jpeg = MakeJpeg(100, 50);
    ThumbnailBlob blob(jpeg.data(), static_cast<int>(jpeg.size()));
    CBitmap plain, captioned;
    ASSERT_TRUE(RenderBookmarkThumbnail(&blob, plain, L""));
    ASSERT_TRUE(RenderBookmarkThumbnail(&blob, captioned, L"My bookmark 00:01:05"));
    BITMAP a = {}, b = {};
    plain.GetBitmap(&a);
    captioned.GetBitmap(&b);
    // An empty caption may still add up to ten pixels of width, but no height beyond the picture's
    // 50.
    EXPECT_LE(a.bmWidth, 110);
    EXPECT_GE(a.bmWidth, 100);
    EXPECT_EQ(a.bmHeight, 50);
    // The caption has to add more than 60 pixels to the picture's 100.
    EXPECT_GT(b.bmWidth, 160);  // the caption's width on the right
    EXPECT_GE(b.bmHeight, 50);

    CBitmap none;
    EXPECT_FALSE(RenderBookmarkThumbnail(nullptr, none, L"x"));
    // These four bytes load into a stream but not as an image, so this reaches the status check
    // after the null and length checks have passed.
    unsigned char junk[] = {1, 2, 3, 4};
    ThumbnailBlob broken(junk, 4);
    EXPECT_FALSE(RenderBookmarkThumbnail(&broken, none, L"x"));
    EXPECT_EQ(none.GetSafeHandle(), nullptr);
}

TEST(BookmarkTime, WholeSecondsAsHoursMinutesSeconds)
{
    // Rounding would give 01:02:06 here and 00:01:06 on the next line; both expect the fraction to
    // be dropped.
    EXPECT_EQ(FormatBookmarkTime(3725.8), L"01:02:05");
    EXPECT_EQ(FormatBookmarkTime(65.9), L"00:01:05");
    EXPECT_EQ(FormatBookmarkTime(0), L"00:00:00");
}

// Stepping through three bookmarks over a real graph playing a 40 s clip.
class BookmarkSeekTest : public BookmarkTest {
protected:
    void SetUp() override
    {
        BookmarkTest::SetUp();
        const std::wstring clip = vaz::dshow::testkit::FixturePath(L"playback\\handler_clip.avi");
        ASSERT_FALSE(clip.empty());
        auto* director = Singleton<Util::FilterDirector>::Instance();
        ASSERT_EQ(director->CreateGraph(), S_OK);
        CComPtr<IGraphBuilder2> graph = director->GetGraph();
        ASSERT_TRUE(SUCCEEDED(graph->RenderFile(clip.c_str(), nullptr)));
        // The assignment queries the graph for IMediaPosition. It is the same graph the bookmarks
        // reach through the director, so moving it here is seen by SeekNext and SeekPrevious.
        position_ = graph.p;
        ASSERT_TRUE(position_);
        for (double s : {10.0, 20.0, 30.0})
            file_->Add(s, L"m", nullptr, 0);
    }
    void TearDown() override
    {
        // The test's own reference goes before the director drops the graph, and the graph goes
        // before the database.
        position_.Release();
        Singleton<Util::FilterDirector>::Instance()->Reset();
        BookmarkTest::TearDown();
    }
    double Position()
    {
        // Starting at -1 makes a failed call stand out, since no expected position is negative.
        REFTIME now = -1;
        position_->get_CurrentPosition(&now);
        return now;
    }

    CComQIPtr<IMediaPosition, &IID_IMediaPosition> position_;
};

TEST_F(BookmarkSeekTest, PreviousAndNextFindTheNeighboursAndWrapAround)
{
    struct Case {
        double from;
        bool next;
        int reached;
        int cursor;
    };
    // At 25 two marks are reached, so previous goes to index 1 and next to index 2. From 5 there
    // is nothing before and from 35 nothing after, so both wrap. Exactly at 20 the mark counts as
    // reached: previous answers 20 itself and next answers 30.
    const Case cases[] = {
        {25, false, 20, 1}, {25, true, 30, 2},  {5, false, 30, 2},
        {35, true, 10, 0},  {20, false, 20, 1}, {20, true, 30, 2},
    };
    for (const Case& c : cases) {
        // Without this reset each case after the first would step from the cursor of the one
        // before and ignore the position set next.
        file_->ResetCursor();
        position_->put_CurrentPosition(c.from);
        int reached = c.next ? file_->SeekNext() : file_->SeekPrevious();
        EXPECT_EQ(reached, c.reached) << c.from << (c.next ? " next" : " previous");
        EXPECT_EQ(file_->GetCursor(), c.cursor) << c.from;
        EXPECT_NEAR(Position(), c.reached, 0.01) << c.from;
    }
    // From a reached bookmark the cursor steps, whatever the position.
    EXPECT_EQ(file_->SeekTo(2), 30);
    EXPECT_EQ(file_->SeekNext(), 10);
    EXPECT_EQ(file_->SeekPrevious(), 30);
    // There is no index 3, so the cursor must still be 2 from the step before.
    EXPECT_EQ(file_->SeekTo(3), -1);
    EXPECT_EQ(file_->GetCursor(), 2);
}

TEST_F(BookmarkSeekTest, AFractionalBookmarkAnswersWholeSecondsAndNoBookmarksSeekNothing)
{
    file_->Add(65.9, L"late", nullptr, 0);
    // The new mark sorts last, at index 3. The answer comes from the bookmark's own position, 65.9
    // cut to 65, and not from where the 40 s clip ends up.
    EXPECT_EQ(file_->SeekTo(3), 65);
    file_->DeleteAll();
    EXPECT_EQ(file_->GetCount(), 0);
    position_->put_CurrentPosition(7);
    file_->ResetCursor();
    // With no rows, stepping back ends at index -1 and stepping on at index 0; SeekTo refuses both
    // before it touches the graph, which stays at 7.
    EXPECT_EQ(file_->SeekPrevious(), -1);
    EXPECT_EQ(file_->SeekNext(), -1);
    EXPECT_NEAR(Position(), 7, 0.01);
}

}  // namespace
