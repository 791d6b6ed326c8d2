// The digital TV player's reading of the virtual channel table, its channel
// records and the parts that need no tuner.
#include "player/playback/bda_player.h"

#include "player/playback/atsc_sections.h"
#include "player/playback/tv_channel_store.h"
#include "player/playback/tv_scan_results.h"

#include <gtest/gtest.h>

#include <vector>

using OvMMPlayer::Player::BDAPlayer;
using OvMMPlayer::Player::FillDigitalChannel;
using OvMMPlayer::Player::ReadFirstVirtualChannel;
using OvMMPlayer::Player::SectionBitReader;
using OvMMPlayer::Player::VirtualChannel;

namespace {

// A section body with one channel: the table fields, the short name
// (big-endian UTF-16, 7 units), 4 reserved bits, major, minor, modulation.
std::vector<BYTE> VctBody(const wchar_t* name, int major, int minor, int modulation, int channels = 1)
{
    // Seven bytes come before the first channel, and the last of them is the number of channels.
    std::vector<BYTE> body = {0x00, 0x01, 0xC1, 0x00, 0x00, 0x00, static_cast<BYTE>(channels)};
    for (int i = 0; i < 7; ++i) {
        // Units past the end of the name are zero, so a short name is padded and a null one is all
        // zeros. A name longer than seven units is cut.
        const wchar_t unit = name && i < static_cast<int>(wcslen(name)) ? name[i] : 0;
        body.push_back(static_cast<BYTE>(unit >> 8));
        body.push_back(static_cast<BYTE>(unit));
    }
    // Packs 4 reserved bits, 10 of major, 10 of minor and 8 of modulation into 32. Major 7, minor
    // 1, modulation 4 give 0xF01C0104, written below with the highest byte first. 1023 is the
    // largest number 10 bits can hold.
    const DWORD bits = (0xFu << 28) | (static_cast<DWORD>(major & 0x3FF) << 18) |
                       (static_cast<DWORD>(minor & 0x3FF) << 8) | static_cast<DWORD>(modulation & 0xFF);
    for (int shift = 24; shift >= 0; shift -= 8)
        body.push_back(static_cast<BYTE>(bits >> shift));
    // The rest of the channel (carrier, program number, ...) and the CRC.
    body.insert(body.end(), 12, 0xAB);
    return body;
}

}  // namespace

TEST(SectionBitReader, ReadsMostSignificantFirstAcrossBytes)
{
    // The reads continue where the last one ended: 4 bits give 0xA, then 10 bits take the 5, the 3
    // and the top half of C, 01 0100 1111 or 0x14F. The 2 bits left of that byte are 0, and the
    // 16-bit read starts on a byte boundary again.
    const BYTE bytes[] = {0xA5, 0x3C, 0xFF, 0x01};
    SectionBitReader reader(bytes, sizeof(bytes));
    EXPECT_EQ(reader.Read(0), 0u);
    EXPECT_EQ(reader.Read(4), 0xAu);
    EXPECT_EQ(reader.Read(10), 0x14Fu);
    EXPECT_EQ(reader.Read(2), 0x0u);
    EXPECT_EQ(reader.Read(16), 0xFF01u);
    EXPECT_EQ(reader.Read(8), 0u);  // past the end
    const BYTE three[] = {0x12, 0x34, 0x56};
    SectionBitReader wide(three, sizeof(three));
    EXPECT_EQ(wide.Read(24), 0x123456u);
}

TEST(VirtualChannelTable, FirstChannelOfTheSection)
{
    const std::vector<BYTE> body = VctBody(L"KBS1", 7, 1, 4);
    VirtualChannel channel;
    ASSERT_TRUE(ReadFirstVirtualChannel(body.data(), body.size(), channel));
    EXPECT_EQ(channel.shortName, L"KBS1");
    EXPECT_EQ(channel.major, 7);
    EXPECT_EQ(channel.minor, 1);
    EXPECT_EQ(channel.modulation, 4);

    // A full seven-unit name has no terminator.
    const std::vector<BYTE> full = VctBody(L"ABCDEFG", 1023, 5, 3);
    // The same object is filled a second time, so the old name must be replaced and not added to.
    ASSERT_TRUE(ReadFirstVirtualChannel(full.data(), full.size(), channel));
    EXPECT_EQ(channel.shortName, L"ABCDEFG");
    EXPECT_EQ(channel.major, 1023);
}

TEST(VirtualChannelTable, TruncatedOrEmptySectionsHoldNoChannel)
{
    const std::vector<BYTE> body = VctBody(L"KBS1", 7, 1, 4);
    VirtualChannel channel;
    // Cut inside the channel's numbers: never read past what was copied.
    EXPECT_FALSE(ReadFirstVirtualChannel(body.data(), 7 + 14 + 3, channel));
    // 25 bytes are enough: 7 before the channel, 14 for the name and 4 for the numbers. The fields
    // that follow are not needed.
    EXPECT_TRUE(ReadFirstVirtualChannel(body.data(), 7 + 14 + 4, channel));
    // Three bytes end before the channel count.
    EXPECT_FALSE(ReadFirstVirtualChannel(body.data(), 3, channel));
    EXPECT_FALSE(ReadFirstVirtualChannel(nullptr, 0, channel));
    // The count decides: with 0 the section holds no channel, although the bytes of one follow.
    const std::vector<BYTE> none = VctBody(L"KBS1", 7, 1, 4, 0);
    EXPECT_FALSE(ReadFirstVirtualChannel(none.data(), none.size(), channel));
}

TEST(DigitalChannelRecord, NamesFromTableSignalOrNothing)
{
    VirtualChannel two;
    two.shortName = L"MBC";
    two.major = 11;
    two.minor = 2;
    two.modulation = 4;
    // Major 1023 is above 98, so this one is shown by its minor number alone.
    VirtualChannel one = two;
    one.major = 1023;
    one.minor = 9;
    // The rows cover a two-part number, a one-part number, and a channel without a table at the
    // quality limit, just under it and without a lock. The unlocked row has quality 90 to show
    // that quality alone does not name a channel.
    struct Case {
        bool locked;
        long quality;
        const VirtualChannel* table;
        const wchar_t* name;
        const wchar_t* channelName;
        int virtualChannel, sub, type, signal;
    } cases[] = {
        {true, 80, &two, L"MBC", L"D11-2", 11, 2, 4, 80},
        {true, 80, &one, L"MBC", L"D9", 9, -1, 4, 80},
        {true, 40, nullptr, L"DTV - 23", L"D23", -1, -1, 4, 40},
        {true, 39, nullptr, L"", L"", -1, -1, 0, 0},
        {false, 90, nullptr, L"", L"", -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // A new record for each row, so the last two rows show the defaults and not leftovers of
        // the row before.
        TVChannel record;
        FillDigitalChannel(record, true, 23, c.locked, c.quality, c.table);
        EXPECT_TRUE(record.is_cable);
        EXPECT_TRUE(record.is_digital);
        EXPECT_EQ(record.physical_channel, 23);
        EXPECT_EQ(record.name, c.name);
        EXPECT_EQ(record.channel_name, c.channelName);
        EXPECT_EQ(record.virtual_channel, c.virtualChannel);
        EXPECT_EQ(record.virtual_channel_sub, c.sub);
        EXPECT_EQ(record.type, c.type);
        EXPECT_EQ(record.signal, c.signal);
    }
}

TEST(BdaPlayer, LiveTelevisionHasNoTimelineAndNeedsItsGraph)
{
    BDAPlayer player;
    EXPECT_TRUE(player.IsTypeOf(BDAPlayer::TypeId()));
    EXPECT_TRUE(player.IsTypeOf(OvMMPlayer::Player::Player::TypeId()));
    EXPECT_EQ(player.Seek(10), E_NOTIMPL);
    EXPECT_EQ(player.SetRate(2), E_NOTIMPL);
    EXPECT_EQ(player.GetPosition(), 0);
    EXPECT_EQ(player.GetDuration(), 0);
    // Without a network provider Tune returns before it stores anything, which is why the physical
    // channel below is still -1.
    EXPECT_EQ(player.Tune(0, 23, -1, -1, BDA_MOD_8VSB), E_FAIL);
    EXPECT_EQ(player.GetPhysicalChannel(), -1);
    int first = 0, last = 0;
    BDAPlayer::GetChannelRange(&first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 130);
    IATSCChannelTuneRequest* request = nullptr;
    // The null output is reported before the tuning space is looked at; with a valid output, the
    // missing tuning space gives E_FAIL.
    EXPECT_EQ(player.CreateATSCTuneRequest(0, 23, -1, -1, BDA_MOD_8VSB, nullptr), E_POINTER);
    EXPECT_EQ(player.CreateATSCTuneRequest(0, 23, -1, -1, BDA_MOD_8VSB, &request), E_FAIL);
}

TEST(BdaPlayer, CancelledBeforeTheFirstChannelPostsNothing)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    BDAPlayer player;
    // Already set when the scan starts, so its loop ends before the first channel, and the player
    // needs no graph or tuner here.
    const volatile char cancel = 1;
    TVScanResults results;
    EXPECT_EQ(player.ScanChannels(window, results, &cancel), 0);
    MSG msg;
    // The window belongs to this thread, so a posted result would be waiting in its queue.
    EXPECT_FALSE(PeekMessageW(&msg, window, 0x3702, 0x3702, PM_REMOVE));
    DestroyWindow(window);
}
