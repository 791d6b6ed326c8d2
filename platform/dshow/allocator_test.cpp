// Memory allocator and media sample behaviour.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "platform/dshow/streams.h"

namespace {

// Owns one allocator for the length of a test. A test that gives up the reference early sets a to
// null, so the destructor does not release twice.
struct Alloc {
    IMemAllocator* a = nullptr;
    Alloc() { EXPECT_EQ(CreateMemoryAllocator(&a), S_OK); }
    ~Alloc()
    {
        if (a)
            a->Release();
    }
    HRESULT Set(long count, long size, long align, long prefix, ALLOCATOR_PROPERTIES* actual)
    {
        // The order is that of ALLOCATOR_PROPERTIES: count, size, alignment, prefix.
        ALLOCATOR_PROPERTIES req = {count, size, align, prefix};
        return a->SetProperties(&req, actual);
    }
};

}  // namespace

// Each row gets a fresh allocator. For 100/16/0 the remainder is 4, so 12 bytes are added and 112
// come back; with prefix 8 the sum 108 grows to 112, of which 104 are usable.
TEST(DShowAllocator, PropertiesAreRoundedToTheAlignment)
{
    struct Case {
        long size, align, prefix;
        HRESULT hr;
        // Compared only when the row expects S_OK.
        long actualSize;
    } cases[] = {
        {100, 1, 0, S_OK, 100},  {100, 16, 0, S_OK, 112},        {100, 16, 8, S_OK, 104},
        {128, 64, 0, S_OK, 128}, {100, 3, 0, VFW_E_BADALIGN, 0}, {100, 0, 0, VFW_E_BADALIGN, 0},
    };
    for (const Case& c : cases) {
        Alloc alloc;
        ALLOCATOR_PROPERTIES actual = {};
        EXPECT_EQ(alloc.Set(2, c.size, c.align, c.prefix, &actual), c.hr) << c.size << "/" << c.align;
        if (c.hr == S_OK) {
            EXPECT_EQ(actual.cbBuffer, c.actualSize) << c.size << "/" << c.align << "/" << c.prefix;
            EXPECT_EQ((actual.cbBuffer + actual.cbPrefix) % c.align, 0);
        }
    }
}

TEST(DShowAllocator, BuffersAreAlignedAndRecycled)
{
    Alloc alloc;
    ALLOCATOR_PROPERTIES actual;
    // 1000 + 16 = 1016 is rounded up to 1024, so actual.cbBuffer is 1008 and the blocks lie 1024
    // bytes apart.
    ASSERT_EQ(alloc.Set(2, 1000, 64, 16, &actual), S_OK);
    IMediaSample* s = nullptr;
    // Sizes alone are not enough: before Commit there is nothing to hand out.
    EXPECT_EQ(alloc.a->GetBuffer(&s, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    ASSERT_EQ(alloc.a->Commit(), S_OK);
    // Changing properties while committed is refused.
    ALLOCATOR_PROPERTIES refused;
    EXPECT_EQ(alloc.Set(4, 1000, 64, 0, &refused), VFW_E_ALREADY_COMMITTED);

    IMediaSample *s1 = nullptr, *s2 = nullptr, *s3 = nullptr;
    // Only s1 gets times, so the checks below cover a sample with times and one without.
    REFERENCE_TIME t0 = 100, t1 = 200;
    ASSERT_EQ(alloc.a->GetBuffer(&s1, &t0, &t1, 0), S_OK);
    ASSERT_EQ(alloc.a->GetBuffer(&s2, nullptr, nullptr, 0), S_OK);
    BYTE *p1, *p2;
    s1->GetPointer(&p1);
    s2->GetPointer(&p2);
    // The prefix lies in front of an aligned block.
    EXPECT_EQ((reinterpret_cast<uintptr_t>(p1) - 16) % 64, 0u);
    EXPECT_EQ((reinterpret_cast<uintptr_t>(p2) - 16) % 64, 0u);
    EXPECT_EQ(s1->GetSize(), actual.cbBuffer);
    REFERENCE_TIME a, b;
    EXPECT_EQ(s1->GetTime(&a, &b), S_OK);
    EXPECT_EQ(a, 100);
    EXPECT_EQ(b, 200);
    EXPECT_EQ(s2->GetTime(&a, &b), VFW_E_SAMPLE_TIME_NOT_SET);

    // No free buffer: NOWAIT times out, a blocking request waits for a release.
    EXPECT_EQ(alloc.a->GetBuffer(&s3, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    // Gives s1 back while the main thread is asleep in GetBuffer. The sync point is set first, so
    // that the check for a clean sample has something to find.
    std::thread releaser([s1] {
        Sleep(50);
        s1->SetSyncPoint(TRUE);
        s1->Release();
    });
    ASSERT_EQ(alloc.a->GetBuffer(&s3, nullptr, nullptr, 0), S_OK);
    releaser.join();
    BYTE* p3;
    s3->GetPointer(&p3);
    // s2 is still held, so the only buffer that can come back is the one of s1.
    EXPECT_EQ(p3, p1);
    // A recycled sample starts clean.
    EXPECT_EQ(s3->IsSyncPoint(), S_FALSE);
    EXPECT_EQ(s3->GetTime(&a, &b), VFW_E_SAMPLE_TIME_NOT_SET);
    s3->Release();
    s2->Release();
    // Both samples are home, so the decommit completes at once.
    EXPECT_EQ(alloc.a->Decommit(), S_OK);
}

TEST(DShowAllocator, DecommitWakesWaitersAndWaitsForOutstandingBuffers)
{
    Alloc alloc;
    ALLOCATOR_PROPERTIES actual;
    // A single buffer, so that holding it is enough to make the second request wait.
    ASSERT_EQ(alloc.Set(1, 64, 1, 0, &actual), S_OK);
    ASSERT_EQ(alloc.a->Commit(), S_OK);
    IMediaSample* held = nullptr;
    ASSERT_EQ(alloc.a->GetBuffer(&held, nullptr, nullptr, 0), S_OK);
    HRESULT waiterResult = S_OK;
    std::thread waiter([&] {
        IMediaSample* s = nullptr;
        // Blocks because the buffer is held, and returns only when Decommit wakes it.
        waiterResult = alloc.a->GetBuffer(&s, nullptr, nullptr, 0);
        if (s)
            s->Release();
    });
    // Gives the waiter time to fall asleep. If it comes late it still gets the same result, as it
    // then finds the allocator decommitted.
    Sleep(50);
    EXPECT_EQ(alloc.a->Decommit(), S_OK);
    waiter.join();
    EXPECT_EQ(waiterResult, VFW_E_NOT_COMMITTED);
    // Outstanding buffer: properties stay locked until it comes back.
    EXPECT_EQ(alloc.Set(2, 64, 1, 0, &actual), VFW_E_BUFFERS_OUTSTANDING);
    // The allocator outlives its last outside reference while a buffer is out.
    IMemAllocator* a = alloc.a;
    // The reference is released by hand next, so the helper must not do it again.
    alloc.a = nullptr;
    a->Release();
    // The last buffer comes home, which completes the decommit and drops the allocator's own
    // reference, the last one.
    held->Release();
}

// More threads than buffers, each taking and giving back in a loop: every release
// reaches a waiter, so all finish (a lost wake leaves one asleep with a buffer free).
TEST(DShowAllocator, ManyWaitersShareFewBuffersWithoutALostWake)
{
    Alloc alloc;
    ALLOCATOR_PROPERTIES actual;
    ASSERT_EQ(alloc.Set(2, 64, 1, 0, &actual), S_OK);
    ASSERT_EQ(alloc.a->Commit(), S_OK);
    // Six threads on two buffers leave at least four without one, and 1800 takes in all give a
    // lost wake many chances to show.
    constexpr int kThreads = 6, kRounds = 300;
    std::atomic<int> done{0}, failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; i++) {
                IMediaSample* s = nullptr;
                // Also ends a thread that the final Decommit wakes, which then counts as failed.
                if (alloc.a->GetBuffer(&s, nullptr, nullptr, 0) != S_OK) {
                    failed++;
                    break;
                }
                // True for 43 of the 300 rounds: 0, 7, 14 and so on up to 294.
                if (i % 7 == 0)
                    SwitchToThread();  // hold it a moment, so that others wait
                s->Release();
            }
            // Counted after a failure too, so done says that a thread ended and failed says how.
            done++;
        });
    // A deadline instead of a plain join, which would hang the test run if a wake were lost.
    const ULONGLONG end = GetTickCount64() + 60000;
    while (done < kThreads && GetTickCount64() < end)
        Sleep(1);
    // Checked before Decommit, since that would free stuck threads and hide the error.
    EXPECT_EQ(done.load(), kThreads);
    alloc.a->Decommit();  // frees any thread left waiting, so the test ends either way
    // The threads use the locals by reference, so they must end before the test returns.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failed.load(), 0);
}

// The sizes are still 0, which Alloc refuses.
TEST(DShowAllocator, CommitWithoutPropertiesFails)
{
    Alloc alloc;
    EXPECT_EQ(alloc.a->Commit(), VFW_E_SIZENOTSET);
}

TEST(DShowSample, FlagsTimesAndLengths)
{
    BYTE buffer[64];
    HRESULT hr = S_OK;
    auto* s = new CMediaSample(NAME("sample"), nullptr, &hr, buffer, sizeof(buffer));
    // A new sample has a count of 0; GetBuffer normally sets the first reference, so here the test
    // takes it.
    s->AddRef();
    // Without a length set, the whole buffer counts as data.
    EXPECT_EQ(s->GetActualDataLength(), 64);
    EXPECT_EQ(s->SetActualDataLength(65), VFW_E_BUFFER_OVERFLOW);
    EXPECT_EQ(s->SetActualDataLength(10), S_OK);
    REFERENCE_TIME start = 5, stop = 9, a = 0, b = 0;
    EXPECT_EQ(s->SetTime(&start, nullptr), S_OK);
    EXPECT_EQ(s->GetTime(&a, &b), VFW_S_NO_STOP_TIME);
    EXPECT_EQ(a, 5);
    // Without a stop time the end is reported as start + 1, here 5 + 1 = 6.
    EXPECT_EQ(b, 6);
    EXPECT_EQ(s->SetTime(&start, &stop), S_OK);
    EXPECT_EQ(s->GetTime(&a, &b), S_OK);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(s->GetMediaTime(&a, &b), VFW_E_MEDIA_TIME_NOT_SET);
    EXPECT_EQ(s->SetMediaTime(&start, &stop), S_OK);
    EXPECT_EQ(s->GetMediaTime(&a, &b), S_OK);
    // A non-null start value shows that GetMediaType writes null when there is no type.
    AM_MEDIA_TYPE* mt = reinterpret_cast<AM_MEDIA_TYPE*>(1);
    EXPECT_EQ(s->GetMediaType(&mt), S_FALSE);
    EXPECT_EQ(mt, nullptr);
    CMediaType type(&MEDIATYPE_Audio);
    EXPECT_EQ(s->SetMediaType(&type), S_OK);
    ASSERT_EQ(s->GetMediaType(&mt), S_OK);
    EXPECT_EQ(mt->majortype, MEDIATYPE_Audio);
    // GetMediaType hands out a copy that the caller has to free.
    DeleteMediaType(mt);
    s->Release();  // no allocator: the sample deletes itself
}

TEST(DShowSample, Sample2PropertiesUseTheDocumentedLayout)
{
    // The head is 4 x 4 = 16 bytes and the two 8-byte times bring it to 32; the partial reads and
    // writes below stop at these borders.
    static_assert(offsetof(AM_SAMPLE2_PROPERTIES, tStart) == 16, "tStart after four DWORDs");
    static_assert(offsetof(AM_SAMPLE2_PROPERTIES, dwStreamId) == 32, "32 bytes up to the stream id");
    BYTE buffer[64];
    HRESULT hr = S_OK;
    auto* s = new CMediaSample(NAME("sample"), nullptr, &hr, buffer, sizeof(buffer));
    s->AddRef();
    s->SetSyncPoint(TRUE);
    s->SetActualDataLength(20);

    // A 16-byte read fills only the head.
    AM_SAMPLE2_PROPERTIES props;
    // The pattern marks bytes that a short read must leave alone.
    memset(&props, 0xCC, sizeof(props));
    ASSERT_EQ(s->GetProperties(16, reinterpret_cast<BYTE*>(&props)), S_OK);
    EXPECT_EQ(props.cbData, 16u);
    EXPECT_EQ(props.dwSampleFlags, static_cast<DWORD>(AM_SAMPLE_SPLICEPOINT));
    EXPECT_EQ(props.lActual, 20);
    EXPECT_EQ(props.tStart, static_cast<REFERENCE_TIME>(0xCCCCCCCCCCCCCCCCull));

    // A 32-byte write sets flags and times and leaves the stream id alone.
    props.dwTypeSpecificFlags = 0x7F;
    // The splice point flag is left out, so the write must also clear the sync point set earlier.
    props.dwSampleFlags = AM_SAMPLE_TIMEVALID | AM_SAMPLE_STOPVALID | AM_SAMPLE_DATADISCONTINUITY;
    props.tStart = 1000;
    props.tStop = 2000;
    props.lActual = 30;
    ASSERT_EQ(s->SetProperties(32, reinterpret_cast<BYTE*>(&props)), S_OK);
    REFERENCE_TIME a, b;
    EXPECT_EQ(s->GetTime(&a, &b), S_OK);
    EXPECT_EQ(a, 1000);
    EXPECT_EQ(b, 2000);
    EXPECT_EQ(s->IsDiscontinuity(), S_OK);
    EXPECT_EQ(s->IsSyncPoint(), S_FALSE);
    EXPECT_EQ(s->GetActualDataLength(), 30);

    AM_SAMPLE2_PROPERTIES full;
    ASSERT_EQ(s->GetProperties(sizeof(full), reinterpret_cast<BYTE*>(&full)), S_OK);
    EXPECT_EQ(full.dwTypeSpecificFlags, 0x7Fu);
    // The written block held the fill pattern at this place, so the old value shows that the write
    // stopped at 32 bytes.
    EXPECT_EQ(full.dwStreamId, static_cast<DWORD>(AM_STREAM_MEDIA));
    EXPECT_EQ(full.pbBuffer, buffer);
    EXPECT_EQ(full.cbBuffer, 64);
    EXPECT_EQ(full.pMediaType, nullptr);

    // A length beyond the buffer is refused.
    props.lActual = 65;
    // The buffer holds 64 bytes, so 65 is one too many.
    EXPECT_EQ(s->SetProperties(32, reinterpret_cast<BYTE*>(&props)), E_INVALIDARG);
    s->Release();
}
