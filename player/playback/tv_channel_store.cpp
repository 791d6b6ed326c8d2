/*
 * Reads and writes channel rows through SQLite statements with bound values. The single-row
 * queries build their text with Select and go through QueryOne to ReadRow, while activation and
 * replacement each run in a transaction of their own. Stepping combines three queries: the active
 * row, its neighbour of the asked kind, and the full record. Order is the order of idx throughout.
 * The free functions at the end forward to a temporary store on the shared database.
 */
#include "player/playback/tv_channel_store.h"

#include "framework/system/current_objects.h"
#include "platform/atl/atlconv.h"
#include "platform/cppsqlite3/CppSQLite3.h"

namespace {

// ReadRow fetches these by position, so a change of order or a new column must be made in both
// places. idx and active are left out, which is why a record that was read keeps whatever values
// it had in those two fields.
constexpr char kColumns[] = "is_cable, is_digital, physical_channel, virtual_channel, virtual_channel_sub, type, name, "
                            "channel_name";

// Overwrites the eight stored fields and leaves idx, active and signal alone. Both texts are kept
// as UTF-8 in the database and widened here, the reverse of what Insert does.
void ReadRow(const CppSQLite3Query& q, TVChannel& channel)
{
    channel.is_cable = q.getIntField(0) != 0;
    channel.is_digital = q.getIntField(1) != 0;
    channel.physical_channel = q.getIntField(2);
    channel.virtual_channel = q.getIntField(3);
    channel.virtual_channel_sub = q.getIntField(4);
    channel.type = q.getIntField(5);
    channel.name = CString(CA2W(q.getStringField(6), CP_UTF8));
    channel.channel_name = CString(CA2W(q.getStringField(7), CP_UTF8));
}

// The argument is the whole tail of the statement, including order, limit and semicolon. It is
// pasted in unquoted, so values belong in ? parameters and only fixed text is passed here.
std::string Select(const char* where)
{
    return std::string("select ") + kColumns + " from tv_channel where " + where;
}

// Lets database exceptions through on purpose of its callers: InsertTVChannel turns them into
// false, and ReplaceTVChannels needs them to trigger its rollback. idx, active and signal are not
// written, so the table decides the first two for a new row.
void Insert(CppSQLite3DB& db, const TVChannel& c)
{
    CppSQLite3Statement s = db.compileStatement(
        "insert into tv_channel(is_cable, is_digital, physical_channel, virtual_channel, virtual_channel_sub, type, "
        "name, channel_name) values(?, ?, ?, ?, ?, ?, ?, ?);");
    s.bind(1, c.is_cable ? 1 : 0);
    s.bind(2, c.is_digital ? 1 : 0);
    s.bind(3, c.physical_channel);
    s.bind(4, c.virtual_channel);
    s.bind(5, c.virtual_channel_sub);
    s.bind(6, c.type);
    // Named strings keep the converted text alive until execDML has run; a pointer into a
    // temporary converter would dangle after its own line.
    std::string name(CW2A(c.name.GetString(), CP_UTF8));
    std::string channelName(CW2A(c.channel_name.GetString(), CP_UTF8));
    s.bind(7, name.c_str());
    s.bind(8, channelName.c_str());
    s.execDML();
}

}  // namespace

const wchar_t* TVChannelTypeName(int type)
{
    static const wchar_t* const kNames[] = {L"", L"Analog", L"64QAM", L"256QAM", L"8VSB", L"16VSB"};
    // Both ends are checked, so -1 and 6 give the empty text instead of reading outside the six
    // names. The returned pointers are to static text and need no release.
    return type >= 0 && type < static_cast<int>(std::size(kNames)) ? kNames[type] : L"";
}

void TvChannelStore::DeleteTVChannels(bool cable)
{
    try {
        CppSQLite3Statement s = db_.compileStatement("delete from tv_channel where is_cable = ?;");
        s.bind(1, cable ? 1 : 0);
        s.execDML();
    } catch (const CppSQLite3Exception&) {}
}

// Runs a query expected to give at most one useful row. The parameters are bound in list order
// from 1, and flags arrive as 0 or 1 through the conversion to long long. Without a matching row
// the channel is not touched, so a caller must look at the result before using it.
bool TvChannelStore::QueryOne(const char* sql, std::initializer_list<long long> params, TVChannel& channel)
{
    try {
        CppSQLite3Statement s = db_.compileStatement(sql);
        int param = 1;
        for (long long v : params)
            s.bind(param++, v);
        CppSQLite3Query q = s.execQuery();
        if (q.eof())
            return false;
        ReadRow(q, channel);
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

bool TvChannelStore::QueryActiveTVChannel(TVChannel& channel)
{
    // Several rows can be active at once when copies of a channel are stored; the smallest idx
    // wins. The text from Select lives until the end of this full expression, long enough for the
    // call.
    return QueryOne(Select("active = 1 order by idx limit 1;").c_str(), {}, channel);
}

bool TvChannelStore::QueryTVChannelEdge(bool cable, bool digital, TVChannel& channel, bool last)
{
    // The last channel is found by reversing the order and taking one row, so both edges cost a
    // single row read.
    std::string sql = Select(last ? "is_cable = ? and is_digital = ? order by idx desc limit 1;"
                                  : "is_cable = ? and is_digital = ? order by idx limit 1;");
    return QueryOne(sql.c_str(), {cable, digital}, channel);
}

bool TvChannelStore::QueryTVChannelByPhysical(bool cable, bool digital, int physical, TVChannel& channel)
{
    // More than one row may share the physical number; the one with the smallest idx is returned.
    std::string sql = Select("is_cable = ? and is_digital = ? and physical_channel = ? order by idx limit 1;");
    return QueryOne(sql.c_str(), {cable, digital, physical}, channel);
}

bool TvChannelStore::QueryTVChannels(bool cable, TVChannelArray& channels)
{
    try {
        CppSQLite3Statement s = db_.compileStatement(Select("is_cable = ? order by idx;").c_str());
        s.bind(1, cable ? 1 : 0);
        // Rows are appended without emptying the array first. If an error comes part-way, the rows
        // already added stay in it although the answer is false.
        for (CppSQLite3Query q = s.execQuery(); !q.eof(); q.nextRow()) {
            TVChannel channel;
            ReadRow(q, channel);
            channels.Add(channel);
        }
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

void TvChannelStore::DeleteTVChannel(bool cable, bool digital, int physical)
{
    try {
        CppSQLite3Statement s = db_.compileStatement(
            "delete from tv_channel where is_cable = ? and is_digital = ? and physical_channel = ?;");
        s.bind(1, cable ? 1 : 0);
        s.bind(2, digital ? 1 : 0);
        s.bind(3, physical);
        s.execDML();
    } catch (const CppSQLite3Exception&) {}
}

bool TvChannelStore::InsertTVChannel(const TVChannel& channel)
{
    try {
        Insert(db_, channel);
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

// Clears every mark and sets the new one in one transaction, so a failure in between keeps the
// previous active channel. The sub number is not compared: a record with 11-0 activates a stored
// 11-1. Success means that the statements ran; if no row matches, true is returned and no channel
// is active.
bool TvChannelStore::ActivateTVChannel(const TVChannel& c)
{
    try {
        // SQLite does not nest transactions. With one already open on this connection the begin
        // fails, and the outer catch answers false before any row has changed.
        db_.execDML("begin transaction;");
        try {
            db_.execDML("update tv_channel set active = 0;");
            CppSQLite3Statement s = db_.compileStatement(
                "update tv_channel set active = 1 where is_cable = ? and is_digital = ? and physical_channel = ? and "
                "virtual_channel = ?;");
            s.bind(1, c.is_cable ? 1 : 0);
            s.bind(2, c.is_digital ? 1 : 0);
            s.bind(3, c.physical_channel);
            s.bind(4, c.virtual_channel);
            s.execDML();
            // Finalized first so that this statement is no longer open on the connection when the
            // transaction commits.
            s.finalize();
            db_.execDML("commit transaction;");
        } catch (const CppSQLite3Exception&) {
            // The rollback can throw as well; the outer catch then gives the same false.
            db_.execDML("rollback transaction;");
            return false;
        }
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

// Deletes the kind and inserts the new rows inside one transaction. An empty array is valid and
// simply clears the kind. The active mark goes with the deleted rows, as Insert does not write it.
bool TvChannelStore::ReplaceTVChannels(bool cable, const TVChannelArray& channels)
{
    try {
        db_.execDML("begin transaction;");
        try {
            CppSQLite3Statement del = db_.compileStatement("delete from tv_channel where is_cable = ?;");
            del.bind(1, cable ? 1 : 0);
            del.execDML();
            del.finalize();
            for (INT_PTR i = 0; i < channels.GetSize(); ++i) {
                // Works on a copy, since the array is const and the caller's record keeps the kind
                // it came with.
                TVChannel c = channels[i];
                c.is_cable = cable;  // the scan's kind decides where the row belongs
                Insert(db_, c);
            }
            db_.execDML("commit transaction;");
        } catch (const CppSQLite3Exception&) {
            db_.execDML("rollback transaction;");
            return false;
        }
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

bool TvChannelStore::QueryTVChannelByIdx(long long idx, TVChannel& channel)
{
    return QueryOne(Select("idx = ?;").c_str(), {idx}, channel);
}

// Steps from the active row to its nearest neighbour of the asked kind by idx. With rows of that
// kind at 1, 3 and 5 and the active row at 5, next finds nothing above 5 and wraps to 1; with the
// active row at 2, next gives 3 and previous gives 1. A kind with a single row can answer with the
// active row itself.
bool TvChannelStore::QueryStep(bool cable, bool digital, TVChannel& channel, bool next)
{
    try {
        // The active row is looked for among every kind; the step stays in the asked one.
        CppSQLite3Query active = db_.execQuery("select idx from tv_channel where active = 1 order by idx;");
        if (active.eof())
            return false;
        // Read as text and converted to 64 bits, because getIntField would return only an int.
        const long long current = _atoi64(active.getStringField(0));
        active.finalize();
        CppSQLite3Statement s = db_.compileStatement(
            next ? "select idx from tv_channel where idx > ? and is_cable = ? and is_digital = ? order by idx;"
                 : "select idx from tv_channel where idx < ? and is_cable = ? and is_digital = ? order by idx desc;");
        s.bind(1, static_cast<long long>(current));
        s.bind(2, cable ? 1 : 0);
        s.bind(3, digital ? 1 : 0);
        CppSQLite3Query q = s.execQuery();
        // Nothing lies on that side, so next takes the first row and previous the last, hence the
        // negated flag. If the kind has no rows at all, the edge query answers false.
        if (q.eof())
            return QueryTVChannelEdge(cable, digital, channel, !next);
        const long long found = _atoi64(q.getStringField(0));
        q.finalize();
        return QueryTVChannelByIdx(found, channel);
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

bool TvChannelStore::QueryNextTVChannel(bool cable, bool digital, TVChannel& channel)
{
    return QueryStep(cable, digital, channel, true);
}

bool TvChannelStore::QueryPrevTVChannel(bool cable, bool digital, TVChannel& channel)
{
    return QueryStep(cable, digital, channel, false);
}

namespace {
// The store holds nothing but a reference to the database, so a temporary one for each call loses
// no state.
TvChannelStore Shared()
{
    return TvChannelStore(GetTvChannelDb());
}
}  // namespace

void DeleteTVChannels(bool cable)
{
    Shared().DeleteTVChannels(cable);
}
bool QueryActiveTVChannel(TVChannel& channel)
{
    return Shared().QueryActiveTVChannel(channel);
}
bool QueryTVChannelEdge(bool cable, bool digital, TVChannel& channel, bool last)
{
    return Shared().QueryTVChannelEdge(cable, digital, channel, last);
}
bool QueryTVChannels(bool cable, TVChannelArray& channels)
{
    return Shared().QueryTVChannels(cable, channels);
}
bool QueryTVChannelByPhysical(bool cable, bool digital, int physical, TVChannel& channel)
{
    return Shared().QueryTVChannelByPhysical(cable, digital, physical, channel);
}
void DeleteTVChannel(bool cable, bool digital, int physical)
{
    Shared().DeleteTVChannel(cable, digital, physical);
}
bool InsertTVChannel(const TVChannel& channel)
{
    return Shared().InsertTVChannel(channel);
}
bool ActivateTVChannel(const TVChannel& channel)
{
    return Shared().ActivateTVChannel(channel);
}
// Opens its transaction on the shared connection, so a caller must not have one open there.
bool ReplaceTVChannels(bool cable, const TVChannelArray& channels)
{
    return Shared().ReplaceTVChannels(cable, channels);
}
bool QueryNextTVChannel(bool cable, bool digital, TVChannel& channel)
{
    return Shared().QueryNextTVChannel(cable, digital, channel);
}
bool QueryPrevTVChannel(bool cable, bool digital, TVChannel& channel)
{
    return Shared().QueryPrevTVChannel(cable, digital, channel);
}
bool QueryTVChannelByIdx(long long idx, TVChannel& channel)
{
    return Shared().QueryTVChannelByIdx(idx, channel);
}
