/*
 * Keeps the bookmarks of media files in tblBookmark and moves the playing graph from one to
 * another. BookmarkMan owns the BookmarkFile objects and finds them by hash; each object compiles
 * its own insert, list and delete statements with its hash already bound. An index is never
 * stored: it is worked out on each call from the order by seek, so adding or deleting a bookmark
 * can shift the others. Stepping uses a cursor, where -1 means that the next step starts from the
 * graph's current position. Database exceptions are caught here and turned into failure results.
 */
#include "player/library/bookmarks.h"

#include "platform/atl/atlbase.h"

#include <control.h>
#include <strmif.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/library/media_history.h"
#include "player/library/media_schema.h"
#include "splitters/base/interfaces.h"

namespace OvMMPlayer {

namespace {

using Util::FilterDirector;

// Parameter 1 is the hash in each of these three statements. Prepare binds it once, and Add fills
// in only 2 to 4.
const char kInsert[] = "insert into tblBookmark(hash_string, seek, name, thumbnail) values(?, ?, ?, ?);";
const char kList[] = "select seek, name, thumbnail from tblBookmark where hash_string = ? order by seek;";
const char kDeleteAll[] = "delete from tblBookmark where hash_string = ?;";
// The order has to match that of kList, or Rename and Delete would hit another row than the one
// GetAt shows for the same index.
const wchar_t kIdxBySeek[] = L"select idx from tblBookmark where hash_string = ? order by seek;";

// Without a graph the result is a null pointer, which the callers test. The returned interface
// holds its own reference, so the local graph pointer may go.
CComQIPtr<IMediaPosition, &IID_IMediaPosition> GraphPosition()
{
    CComPtr<IGraphBuilder2> graph = Singleton<FilterDirector>::Instance()->GetGraph();
    return CComQIPtr<IMediaPosition, &IID_IMediaPosition>(graph.p);
}

}  // namespace

// The fraction is cut off, not rounded: 3725.8 becomes 3725, which is 1 hour, 125 / 60 = 2 minutes
// and 5 seconds. Hours do not wrap at 24.
std::wstring FormatBookmarkTime(double seconds)
{
    int s = static_cast<int>(seconds);
    wchar_t text[32];
    swprintf(text, 32, L"%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
    return text;
}

// ---- BookmarkFile

BookmarkFile::BookmarkFile(const std::wstring& hash, BookmarkMan* owner) : m_hash(hash), m_owner(owner)
{
    if (m_owner)
        Prepare();
}

BookmarkFile::~BookmarkFile()
{
    FinalizeStatements();
}

MediaHistoryManager* BookmarkFile::Manager() const
{
    return m_owner ? m_owner->GetManager() : nullptr;
}

// Without a manager or database the statements stay uncompiled. If one fails to compile or bind,
// all three are finalized, so a half-prepared set is not kept.
void BookmarkFile::Prepare()
{
    MediaHistoryManager* manager = Manager();
    CppSQLite3DB* db = manager ? manager->GetDatabase() : nullptr;
    if (!db)
        return;
    try {
        const std::string hash = ToUtf8(m_hash);
        m_insert = db->compileStatement(kInsert);
        // A reset keeps SQLite bindings, so the hash stays bound through repeated calls of Add.
        m_insert.bind(1, hash.c_str());
        m_list = db->compileStatement(kList);
        m_list.bind(1, hash.c_str());
        m_deleteAll = db->compileStatement(kDeleteAll);
        m_deleteAll.bind(1, hash.c_str());
    } catch (const CppSQLite3Exception&) {
        FinalizeStatements();
    }
}

void BookmarkFile::FinalizeStatements()
{
    for (CppSQLite3Statement* s : {&m_insert, &m_list, &m_deleteAll}) {
        // Each statement has its own try, so an error in one does not keep the others from being
        // finalized.
        try {
            s->finalize();
        } catch (const CppSQLite3Exception&) {
        }
    }
}

bool BookmarkFile::Add(double seconds, const std::wstring& name, const unsigned char* bytes, int length)
{
    try {
        m_insert.bind(2, seconds);
        m_insert.bind(3, ToUtf8(name).c_str());
        // A missing picture is bound as null with length 0, and ReadMark turns that back into a
        // null thumbnail.
        m_insert.bind(4, length > 0 ? bytes : nullptr, length > 0 ? length : 0);
        m_insert.execDML();
        m_insert.reset();
        return true;
    } catch (const CppSQLite3Exception&) {
        try {
            // SQLite's reset can report the failed step's error once more, hence the inner try.
            // The reset makes the statement usable for the next Add.
            m_insert.reset();
        } catch (const CppSQLite3Exception&) {
        }
        return false;
    }
}

int BookmarkFile::GetCount()
{
    MediaHistoryManager* manager = Manager();
    if (!manager)
        return 0;
    // A negative count stands for a failed query and is reported as no bookmarks.
    int count = manager->CountRows(L"select idx from tblBookmark where hash_string = ?;", {SqlValue::Text(m_hash)});
    return count < 0 ? 0 : count;
}

namespace {

// The column numbers follow the select list of kList. Each field of mark is overwritten, so a
// caller can reuse one Mark for many rows.
void ReadMark(CppSQLite3Query& rows, Mark& mark)
{
    const char* seek = rows.fieldValue(0);
    mark.position = seek ? atof(seek) : 0.0;
    mark.name = FromUtf8(rows.fieldValue(1));
    int length = 0;
    const unsigned char* bytes = rows.getBlobField(2, length);
    mark.thumbnail.reset(bytes && length > 0 ? new ThumbnailBlob(bytes, length) : nullptr);
}

}  // namespace

bool BookmarkFile::GetAt(int index, Mark& mark)
{
    if (index < 0)
        return false;
    try {
        // An earlier read may have left the statement part way, as the return past the last row
        // does, so it is rewound before use.
        m_list.reset();
        CppSQLite3Query rows = m_list.execQuery();
        // Reaching an index means walking all rows before it; GetAll reads a whole list in a
        // single pass.
        for (int i = 0; i < index && !rows.eof(); ++i)
            rows.nextRow();
        if (rows.eof())
            return false;
        ReadMark(rows, mark);
        rows.finalize();
        m_list.reset();
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

bool BookmarkFile::GetAll(std::vector<std::unique_ptr<Mark>>& marks)
{
    marks.clear();
    try {
        m_list.reset();
        CppSQLite3Query rows = m_list.execQuery();
        for (; !rows.eof(); rows.nextRow()) {
            marks.push_back(std::make_unique<Mark>());
            ReadMark(rows, *marks.back());
        }
        rows.finalize();
        m_list.reset();
        return true;
    } catch (const CppSQLite3Exception&) {
        marks.clear();
        return false;
    }
}

// Translates an index into the row's key, so that Rename and Delete touch exactly one row even
// when two bookmarks share a position.
long long BookmarkFile::IdxAt(int index)
{
    MediaHistoryManager* manager = Manager();
    BoundQuery query;
    if (!manager || index < 0 || !manager->Query(kIdxBySeek, {SqlValue::Text(m_hash)}, query))
        return -1;
    try {
        for (int i = 0; i < index && !query.rows.eof(); ++i)
            query.rows.nextRow();
        return query.rows.eof() ? -1 : _atoi64(query.rows.fieldValue(0));
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
}

bool BookmarkFile::Rename(int index, const std::wstring& name)
{
    long long idx = IdxAt(index);
    // Manager() needs no null test here, because IdxAt answers -1 when there is none.
    return idx >= 0 &&
           Manager()->Execute(L"update tblBookmark set name = ? where idx = ?;",
                              {SqlValue::Text(name), SqlValue::Integer(idx)});
}

bool BookmarkFile::Delete(int index)
{
    long long idx = IdxAt(index);
    return idx >= 0 && Manager()->Execute(L"delete from tblBookmark where idx = ?;", {SqlValue::Integer(idx)});
}

void BookmarkFile::DeleteAll()
{
    try {
        // SQLite runs a delete to its end in the first step, so there are no rows to fetch.
        m_deleteAll.execQuery();
        m_deleteAll.reset();
    } catch (const CppSQLite3Exception&) {
    }
}

// With bookmarks at 10, 20 and 30 and the graph at 25 it returns 2 and sets total to 3. If there
// is no graph or its position cannot be had, counting goes by position 0. total is left alone on
// failure.
int BookmarkFile::CountAtOrBefore(int& total)
{
    MediaHistoryManager* manager = Manager();
    if (!manager)
        return -1;
    double position = 0;
    if (CComQIPtr<IMediaPosition, &IID_IMediaPosition> graph = GraphPosition()) {
        REFTIME now = 0;
        if (SUCCEEDED(graph->get_CurrentPosition(&now)))
            position = now;
    }
    BoundQuery query;
    if (!manager->Query(L"select idx, seek from tblBookmark where hash_string = ? order by seek;",
                        {SqlValue::Text(m_hash)}, query))
        return -1;
    try {
        int count = 0;
        for (; !query.rows.eof(); query.rows.nextRow()) {
            const char* seek = query.rows.fieldValue(1);
            // Rows come in ascending order, so the first later one ends the count. A bookmark
            // exactly at the position counts as reached.
            if ((seek ? atof(seek) : 0.0) > position)
                break;
            ++count;
        }
        total = count;
        for (; !query.rows.eof(); query.rows.nextRow())
            ++total;
        return count;
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
}

int BookmarkFile::SeekPrevious()
{
    if (m_cursor < 0) {
        int total = 0;
        int before = CountAtOrBefore(total);
        // The last bookmark at or before the position has index count - 1: at 25 among 10, 20 and
        // 30 that is 1. With none before, the cursor stays -1 and the code below wraps to the last
        // one.
        m_cursor = before < 0 ? -1 : before - 1;
        if (m_cursor >= 0)
            return SeekTo(m_cursor);
    }
    // Stepping back from the first bookmark wraps to the last. With no bookmarks this gives -1,
    // which SeekTo refuses.
    if (--m_cursor < 0)
        m_cursor = GetCount() - 1;
    return SeekTo(m_cursor);
}

int BookmarkFile::SeekNext()
{
    if (m_cursor < 0) {
        int total = 0;
        int next = CountAtOrBefore(total);
        if (next >= 0) {
            // The count is also the index of the first later bookmark. At 35 among 10, 20 and 30
            // it is 3, equal to total, so the step wraps to 0.
            m_cursor = next < total ? next : 0;
            return SeekTo(m_cursor);
        }
    }
    if (++m_cursor >= GetCount())
        m_cursor = 0;
    return SeekTo(m_cursor);
}

// Sets the cursor only after the bookmark and the graph's position interface were found; a bad
// index leaves it as it was. The result is the position cut to whole seconds.
int BookmarkFile::SeekTo(int index)
{
    Mark mark;
    if (!GetAt(index, mark))
        return -1;
    CComQIPtr<IMediaPosition, &IID_IMediaPosition> position = GraphPosition();
    if (!position)
        return -1;
    if (CComPtr<IBaseFilter> source = Singleton<FilterDirector>::Instance()->GetSourceFilter()) {
        // A source filter without this interface is skipped and the seek goes ahead. The settings
        // come before the seek they are meant for.
        if (CComQIPtr<IKeyFrameSetting> keys = source.p) {
            keys->SetKeyFrameSeek(0);  // the bookmark's own position, not a key frame near it
            keys->SetSeekDirection(-1);
        }
    }
    position->put_CurrentPosition(mark.position);
    m_cursor = index;
    return static_cast<int>(mark.position);
}

// ---- BookmarkMan

BookmarkMan::~BookmarkMan()
{
    // The map holds bare pointers into m_files, so it is emptied first.
    m_byHash.clear();
    m_files.clear();
}

bool BookmarkMan::CreateTable()
{
    if (!m_manager)
        return false;
    if (!m_manager->TableExists(L"tblBookmark"))
        return m_manager->Execute(MediaSchema::kBookmark);
    std::vector<std::wstring> hashes;
    {
        // The hashes are gathered first, so that this query is closed before Add compiles new
        // statements.
        CppSQLite3Query rows;
        if (!m_manager->Query(L"select distinct(hash_string) from tblBookmark", rows))
            return false;
        try {
            for (; !rows.eof(); rows.nextRow())
                hashes.push_back(FromUtf8(rows.fieldValue(0)));
        } catch (const CppSQLite3Exception&) {
            // Hashes read before the error still get their objects, although the result is false.
            for (const std::wstring& hash : hashes)
                if (!hash.empty())
                    Add(hash);
            return false;
        }
    }
    for (const std::wstring& hash : hashes)
        if (!hash.empty())
            Add(hash);
    return true;
}

// Does not look for an existing object: a second call with the same hash makes another one over
// the same rows. The manager owns the result, and the pointer stays valid as the list grows, until
// the object is removed.
BookmarkFile* BookmarkMan::Add(const std::wstring& hash)
{
    if (hash.empty())
        return nullptr;
    m_files.push_back(std::make_unique<BookmarkFile>(hash, this));
    BookmarkFile* file = m_files.back().get();
    m_byHash.emplace(hash, file);  // an earlier object of the hash stays the one found
    return file;
}

// Drops the object but leaves its rows in the table. Reindexing lets a later object with the same
// hash take its place in Find.
void BookmarkMan::Remove(BookmarkFile* file)
{
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        if (it->get() == file) {
            m_files.erase(it);
            Reindex();
            return;
        }
    }
}

void BookmarkMan::RemoveAll()
{
    // Rows are deleted through the objects, so rows of a hash that has no object here remain.
    for (auto& file : m_files)
        file->DeleteAll();
    m_byHash.clear();
    m_files.clear();
}

void BookmarkMan::Reindex()
{
    m_byHash.clear();
    for (auto& file : m_files)
        m_byHash.emplace(file->GetHash(), file.get());
}

BookmarkFile* BookmarkMan::Find(const std::wstring& hash) const
{
    auto it = m_byHash.find(hash);
    return it == m_byHash.end() ? nullptr : it->second;
}

BookmarkFile* BookmarkMan::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_files[index].get() : nullptr;
}

void BookmarkMan::ResetCursors()
{
    for (auto& file : m_files)
        file->ResetCursorOnClose();
}

}  // namespace OvMMPlayer
