// The television channels found on the tuners, kept in the tv_channel table
// of "config\tv_channel.db". Every operation catches the database's error and
// then answers false (queries, inserts) or does nothing (deletes).
#pragma once

#include <initializer_list>

#include "platform/mfc/afx.h"

class CppSQLite3DB;
class CppSQLite3Query;

struct TVChannel {
    int idx = -1;
    int active = -1;
    bool is_cable = false;
    bool is_digital = false;
    CString channel_name;
    CString name;
    int type = 0;  // modulation: 0 none, 1 analog, 2 64-QAM, 3 256-QAM, 4 8-VSB, 5 16-VSB
    int physical_channel = -1;
    int virtual_channel = -1;
    int virtual_channel_sub = -1;
    int signal = 0;  // scan result only, never stored
};

using TVChannelArray = CArray<TVChannel, const TVChannel&>;

// The text the channel list shows for a modulation; empty for none or unknown.
const wchar_t* TVChannelTypeName(int type);

// The statements on one open database.
class TvChannelStore {
public:
    explicit TvChannelStore(CppSQLite3DB& db) : db_(db) {}

    void DeleteTVChannels(bool cable);
    bool QueryActiveTVChannel(TVChannel& channel);
    bool QueryTVChannelEdge(bool cable, bool digital, TVChannel& channel, bool last);
    bool QueryTVChannels(bool cable, TVChannelArray& channels);
    bool QueryTVChannelByPhysical(bool cable, bool digital, int physical, TVChannel& channel);
    void DeleteTVChannel(bool cable, bool digital, int physical);
    bool InsertTVChannel(const TVChannel& channel);
    // Marks the rows of the channel (kind, physical and virtual number) as the
    // active one and every other row inactive.
    bool ActivateTVChannel(const TVChannel& channel);
    // Puts a finished scan's channels in place of every stored channel of that
    // kind in one transaction: on any error the stored channels stay as they
    // were, so a failed scan never loses what was there.
    bool ReplaceTVChannels(bool cable, const TVChannelArray& channels);
    // The channel of that kind after (before) the active one, whatever the
    // active one's kind, wrapping to the first (last) of the kind; false
    // without an active channel.
    bool QueryNextTVChannel(bool cable, bool digital, TVChannel& channel);
    bool QueryPrevTVChannel(bool cable, bool digital, TVChannel& channel);
    bool QueryTVChannelByIdx(long long idx, TVChannel& channel);

private:
    bool QueryStep(bool cable, bool digital, TVChannel& channel, bool next);
    bool QueryOne(const char* sql, std::initializer_list<long long> params, TVChannel& channel);

    CppSQLite3DB& db_;
};

// The same operations on the process-wide database (GetTvChannelDb).
void DeleteTVChannels(bool cable);
bool QueryActiveTVChannel(TVChannel& channel);
bool QueryTVChannelEdge(bool cable, bool digital, TVChannel& channel, bool last);
bool QueryTVChannels(bool cable, TVChannelArray& channels);
bool QueryTVChannelByPhysical(bool cable, bool digital, int physical, TVChannel& channel);
void DeleteTVChannel(bool cable, bool digital, int physical);
bool InsertTVChannel(const TVChannel& channel);
bool ActivateTVChannel(const TVChannel& channel);
bool ReplaceTVChannels(bool cable, const TVChannelArray& channels);
bool QueryNextTVChannel(bool cable, bool digital, TVChannel& channel);
bool QueryPrevTVChannel(bool cable, bool digital, TVChannel& channel);
bool QueryTVChannelByIdx(long long idx, TVChannel& channel);
