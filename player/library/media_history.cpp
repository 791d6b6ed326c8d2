/*
 * Keeps the SQLite database of known media files, play history and bookmarks, with rows tied
 * together by the media's hash string. Open comes first: it connects, drops rows of files gone
 * from fixed drives, and creates the table objects, which reach the connection through the
 * manager. SetCurrentMedia then sets the hash that History and GetCurrentBookmarks work on;
 * without one they do nothing or return null. Database errors end as false, -1 or an empty result,
 * so callers check return values instead of catching exceptions.
 */
#include "player/library/media_history.h"

#include <windows.h>
#include <shlwapi.h>

#include <ctime>
#include <vector>

#include "framework/system/folders.h"
#include "player/library/bookmarks.h"
#include "player/library/media_schema.h"

namespace OvMMPlayer {

namespace {

long long SystemClock()
{
    return static_cast<long long>(_time64(nullptr));
}

}  // namespace

// Asks Windows once per letter and remembers the answer for the life of the object; c and C share
// a slot. Anything outside A to Z has no slot and is asked each time. A drive plugged in meanwhile
// is not noticed, so keep an object only for one pass.
unsigned DriveTypes::Of(wchar_t letter)
{
    const wchar_t upper = (letter >= L'a' && letter <= L'z') ? wchar_t(letter - L'a' + L'A') : letter;
    const wchar_t root[] = {upper, L':', L'\\', 0};
    if (upper < L'A' || upper > L'Z')
        return GetDriveTypeW(root);
    const int i = upper - L'A';
    if (!asked_[i]) {
        types_[i] = GetDriveTypeW(root);
        asked_[i] = true;
    }
    return types_[i];
}

bool IsVanishedLocalFile(const std::wstring& path, DriveTypes* drives)
{
    // Only a drive letter's own fixed volume counts: a URL, a share, a mapped
    // network drive, a relative path or a disc, stick or unplugged drive keeps
    // its rows. (Asking whether the path is a network one would ask the drive
    // type once more for every row.)
    if (path.size() < 3 || path[1] != L':' || (path[2] != L'\\' && path[2] != L'/'))
        return false;
    // Serves callers without a cache of their own; a caller checking many paths passes one, so
    // that each drive is asked only once.
    DriveTypes once;
    if ((drives ? drives : &once)->Of(path[0]) != DRIVE_FIXED)
        return false;
    return !PathFileExistsW(path.c_str());
}

// An empty path selects the data folder's file and an empty clock the system time. Passing a clock
// lets a caller decide what counts as now for history and registration times.
MediaHistoryManager::MediaHistoryManager(std::wstring path, Clock clock)
    : m_path(path.empty() ? GetDataFilePath(kFileName) : std::move(path)), m_clock(clock ? clock : SystemClock)
{}

MediaHistoryManager::~MediaHistoryManager()
{
    // Statements are finalized before the connection closes.
    m_fileList.reset();
    m_history.reset();
    m_bookmarks.reset();
    // An exception leaving a destructor would end the program, so a failed close is swallowed.
    try {
        m_db.close();
    } catch (const CppSQLite3Exception&) {
    }
}

bool MediaHistoryManager::Open()
{
    MigrateOldDatabase();
    try {
        m_db.open(ToUtf8(m_path).c_str());
        // On a new database the tables do not exist yet; the query inside then fails and the
        // pruning ends without effect.
        PruneMissingFiles();
        m_fileList = std::make_unique<FileList>(this);
        if (!m_fileList->CreateTable()) {
            m_db.close();
            return false;
        }
        m_history = std::make_unique<History>(this);
        if (!m_history->CreateTable()) {
            m_db.close();
            return false;
        }
        m_bookmarks = std::make_unique<BookmarkMan>(this);
        if (!m_bookmarks->CreateTable()) {
            m_bookmarks.reset();  // its statements go before the connection
            m_db.close();
            return false;
        }
        return true;
    } catch (const CppSQLite3Exception&) {
        // The same order as above: the bookmark object's statements go before the connection
        // closes.
        m_bookmarks.reset();
        try {
            m_db.close();
        } catch (const CppSQLite3Exception&) {
        }
        return false;
    }
}

// Works in two passes: the hashes of vanished files are gathered first and deleted once the query
// has gone out of scope, so no row is removed under a running select.
void MediaHistoryManager::PruneMissingFiles()
{
    std::vector<std::wstring> missing;
    {
        CppSQLite3Query rows;
        if (!Query(L"select hash_string,pathname from tblFileList;", rows))
            return;
        // One cache for the whole pass: a thousand files on C: cost a single drive query.
        DriveTypes drives;
        try {
            for (; !rows.eof(); rows.nextRow()) {
                if (IsVanishedLocalFile(FromUtf8(rows.fieldValue(1)), &drives))
                    missing.push_back(FromUtf8(rows.fieldValue(0)));
            }
        } catch (const CppSQLite3Exception&) {
        }
    }
    // Usually nothing is missing, and then no transaction is opened.
    if (missing.empty())
        return;
    // One transaction makes a single commit of what would otherwise be three for each file. A
    // delete that fails, as on a table not created yet, does not stop the ones after it.
    Execute(L"begin transaction");
    for (const std::wstring& hash : missing) {
        SqlParams key = {SqlValue::Text(hash)};
        Execute(L"delete from tblFileList where hash_string = ?;", key);
        Execute(L"delete from tblBookmark where hash_string = ?;", key);
        Execute(L"delete from tblHistory where hash_string = ?;", key);
    }
    Execute(L"commit transaction");
}

bool MediaHistoryManager::Query(const std::wstring& sql, CppSQLite3Query& query)
{
    try {
        query = m_db.execQuery(ToUtf8(sql).c_str());
        return true;
    } catch (const CppSQLite3Exception&) {
        try {
            // Lets go of a statement the caller's object may still hold from earlier, so a false
            // result does not leave old rows to read.
            query.finalize();
        } catch (const CppSQLite3Exception&) {
        }
        return false;
    }
}

// Values are bound, not pasted into the text, so quotes in a path or name need no escaping. The
// rows read through the statement, which is why BoundQuery carries both and must live until the
// reading is done.
bool MediaHistoryManager::Query(const std::wstring& sql, const SqlParams& params, BoundQuery& query)
{
    try {
        // Old rows go first, since they depend on the statement replaced on the next line.
        query.rows.finalize();
        query.statement = m_db.compileStatement(ToUtf8(sql).c_str());
        BindParams(query.statement, params);
        query.rows = query.statement.execQuery();
        return true;
    } catch (const CppSQLite3Exception&) {
        try {
            query.rows.finalize();
            query.statement.finalize();
        } catch (const CppSQLite3Exception&) {
        }
        return false;
    }
}

bool MediaHistoryManager::GetTable(const std::wstring& sql, CppSQLite3Table& table)
{
    try {
        table = m_db.getTable(ToUtf8(sql).c_str());
        return true;
    } catch (const CppSQLite3Exception&) {
        table.finalize();
        return false;
    }
}

// Counts the rows returned and does not look at their values, so a select count(*) would give 1.
// Failure gives -1, which callers can tell from an empty result.
int MediaHistoryManager::CountRows(const std::wstring& sql, const SqlParams& params)
{
    BoundQuery query;
    if (!Query(sql, params, query))
        return -1;
    try {
        int count = 0;
        for (; !query.rows.eof(); query.rows.nextRow())
            ++count;
        return count;
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
}

bool MediaHistoryManager::Execute(const std::wstring& sql)
{
    try {
        m_db.execDML(ToUtf8(sql).c_str());
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

bool MediaHistoryManager::Execute(const std::wstring& sql, const SqlParams& params)
{
    try {
        CppSQLite3Statement statement = m_db.compileStatement(ToUtf8(sql).c_str());
        BindParams(statement, params);
        statement.execDML();
        // Finalizing here and not in the destructor lets an error it reports still turn into
        // false.
        statement.finalize();
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

// A failed lookup also reads as absent; the callers then try to create the table, and that result
// decides.
bool MediaHistoryManager::TableExists(const wchar_t* name)
{
    try {
        return m_db.tableExists(ToUtf8(name).c_str());
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

// Path and hash are stored before anything can fail, so they hold even when the result is false.
// False also comes back for a hash already in the file table, because Add reports only new rows as
// true.
bool MediaHistoryManager::SetCurrentMedia(const std::wstring& path, const std::wstring& hash)
{
    m_currentPath = path;
    m_currentHash = hash;
    if (!m_fileList || !m_fileList->Add(hash, path))
        return false;
    if (!m_bookmarks)
        return false;
    m_bookmarks->ResetCursors();
    return true;
}

// After this, History's Find and Touch return false and GetCurrentBookmarks returns null until
// another medium is set.
void MediaHistoryManager::ClearCurrentMedia()
{
    m_currentPath.clear();
    m_currentHash.clear();
}

std::wstring MediaHistoryManager::GetPathName(const std::wstring& hash)
{
    return m_fileList ? m_fileList->GetPathName(hash) : std::wstring();
}

void MediaHistoryManager::ClearHistory()
{
    if (m_history)
        m_history->Clear();
}

BookmarkFile* MediaHistoryManager::GetCurrentBookmarks()
{
    if (!m_bookmarks || m_currentHash.empty())
        return nullptr;
    return m_bookmarks->Find(m_currentHash);
}

// ---- tblFileList

bool FileList::CreateTable()
{
    if (!m_manager)
        return false;
    if (m_manager->TableExists(L"tblFileList"))
        return true;
    return m_manager->Execute(MediaSchema::kFileList);
}

bool FileList::Find(const std::wstring& hash)
{
    return m_manager &&
           m_manager->CountRows(L"select idx from tblFileList where hash_string = ?;", {SqlValue::Text(hash)}) == 1;
}

bool FileList::Add(const std::wstring& hash, const std::wstring& path)
{
    if (!m_manager)
        return false;
    if (Find(hash)) {
        // The file moved or was copied: the path to prune by is where it is now.
        m_manager->Execute(L"update tblFileList set pathname = ? where hash_string = ? and pathname <> ?;",
                           {SqlValue::Text(path), SqlValue::Text(hash), SqlValue::Text(path)});
        // False means that no row was added, not that something went wrong. The update above
        // writes only when the path differs.
        return false;
    }
    int regTime = static_cast<int>(static_cast<unsigned int>(m_manager->Now()));
    return m_manager->Execute(
        L"insert into tblFileList(hash_string, pathname, reg_time, ref_count) values(?, ?, ?, 1);",
        {SqlValue::Text(hash), SqlValue::Text(path), SqlValue::Integer(regTime)});
}

bool FileList::Remove(const std::wstring& hash)
{
    return m_manager && m_manager->Execute(L"delete from tblFileList where hash_string = ?;", {SqlValue::Text(hash)});
}

std::wstring FileList::GetPathName(const std::wstring& hash)
{
    if (!m_manager)
        return {};
    BoundQuery query;
    if (!m_manager->Query(L"select pathname from tblFileList where hash_string = ?;", {SqlValue::Text(hash)}, query))
        return {};
    try {
        return query.rows.eof() ? std::wstring() : FromUtf8(query.rows.fieldValue(0));
    } catch (const CppSQLite3Exception&) {
        return {};
    }
}

std::wstring FileList::GetFileName(const std::wstring& hash)
{
    std::wstring path = GetPathName(hash);
    if (path.empty())
        return path;
    // The path is stripped inside the string's own buffer, which keeps its old length.
    // C:\films\Trip.mkv has 17 characters and Trip.mkv only 8, so the string is cut at the new
    // terminator.
    PathStripPathW(path.data());
    path.resize(wcslen(path.c_str()));
    return path;
}

// ---- tblHistory

bool History::CreateTable()
{
    if (!m_manager)
        return false;
    if (m_manager->TableExists(L"tblHistory")) {
        // Expired plays are dropped here, when the database opens; a table just created has none.
        DeleteOlderThan();
        return true;
    }
    return m_manager->Execute(MediaSchema::kHistory);
}

void History::DeleteOlderThan()
{
    if (!m_manager)
        return;
    int limit = static_cast<int>(static_cast<unsigned int>(m_manager->Now() - kKeepSeconds));
    // A play exactly kKeepSeconds old is kept; only older ones go.
    m_manager->Execute(L"delete from tblHistory where time < ?;", {SqlValue::Integer(limit)});
}

bool History::Find()
{
    if (!m_manager || m_manager->GetCurrentHash().empty())
        return false;
    return m_manager->CountRows(L"select idx from tblHistory where hash_string = ?;",
                                {SqlValue::Text(m_manager->GetCurrentHash())}) > 0;
}

// Records a play of the current medium, so SetCurrentMedia has to come first. There is one row per
// hash: playing a file again moves its row to the new time instead of adding another. The result
// tells whether that write worked, not whether the trimming did.
bool History::Touch(const std::wstring& /*path*/, int limit)
{
    if (!m_manager || m_manager->GetCurrentHash().empty())
        return false;
    const std::wstring hash = m_manager->GetCurrentHash();
    long long now = m_manager->Now();
    // The time index is unique: a second another file already holds moves
    // this play to the next free one rather than losing it.
    for (int i = 0; i < 1000; ++i) {
        // The file's own row does not count as taken. If other files hold 1000 and 1001, a play at
        // 1000 is stored as 1002.
        int taken = m_manager->CountRows(L"select idx from tblHistory where time = ? and hash_string <> ?;",
                                         {SqlValue::Integer(now), SqlValue::Text(hash)});
        // A failed query gives -1 and ends the search as well; the write below then decides the
        // result.
        if (taken <= 0)
            break;
        ++now;
    }
    bool written = Find() ? m_manager->Execute(L"update tblHistory set time = ? where hash_string = ?;",
                                               {SqlValue::Integer(now), SqlValue::Text(hash)})
                          : m_manager->Execute(L"insert into tblHistory(hash_string, time) values(?, ?);",
                                               {SqlValue::Text(hash), SqlValue::Integer(now)});
    // Only a history longer than the limit is counted, so a long one costs
    // no walk over every row on each play.
    const int beyond = m_manager->CountRows(L"select idx from tblHistory order by time desc limit 1 offset ?;",
                                            {SqlValue::Integer(limit < 0 ? 0 : limit)});
    if (beyond > 0) {
        int count = GetCount();
        if (limit < count)
            TrimOldest(count - limit);
    }
    return written;
}

int History::GetCount()
{
    if (!m_manager)
        return 0;
    int count = m_manager->CountRows(L"select idx from tblHistory", {});
    // An unreadable table counts as empty, so the -1 never reaches the arithmetic in Touch.
    return count < 0 ? 0 : count;
}

// Index 0 is the newest play. The result is empty when n lies past the end or the file table has
// no path for the hash.
std::wstring History::GetRecentPath(int n)
{
    if (!m_manager)
        return {};
    CppSQLite3Query rows;
    if (!m_manager->Query(L"select hash_string from tblHistory order by time desc;", rows))
        return {};
    try {
        for (int i = 0; i < n && !rows.eof(); ++i)
            rows.nextRow();
        if (rows.eof())
            return {};
        std::wstring hash = FromUtf8(rows.fieldValue(0));
        // The hash is already copied, so the history query can be closed before the file table is
        // asked.
        rows.finalize();
        FileList* files = m_manager->GetFileList();
        return files ? files->GetPathName(hash) : std::wstring();
    } catch (const CppSQLite3Exception&) {
        return {};
    }
}

void History::Clear()
{
    if (m_manager)
        m_manager->Execute(L"delete from tblHistory;");
}

// Removes the n rows with the earliest times, or all of them when there are fewer.
void History::TrimOldest(int n)
{
    if (!m_manager)
        return;
    try {
        CppSQLite3DB* db = m_manager->GetDatabase();
        // The row numbers are collected and this query closed before the first delete, so the
        // table does not change while it is being read.
        CppSQLite3Query rows = db->execQuery("select idx from tblHistory order by time;");
        std::vector<long long> doomed;
        for (int i = 0; i < n && !rows.eof(); ++i, rows.nextRow())
            doomed.push_back(_atoi64(rows.fieldValue(0)));
        rows.finalize();
        CppSQLite3Statement remove = db->compileStatement("delete from tblHistory where idx = ?;");
        for (long long idx : doomed) {
            remove.bind(1, idx);
            remove.execDML();
            // SQLite takes a new value only on a reset statement; this lets one compiled delete
            // serve all rows.
            remove.reset();
        }
    } catch (const CppSQLite3Exception&) {
    }
}

}  // namespace OvMMPlayer
