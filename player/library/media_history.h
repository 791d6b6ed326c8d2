#pragma once
// The media database "VazPlayerFavorite.stg": the files the player opened
// (by media hash), the play history and the bookmarks. Every SQLite failure
// is caught where it happens and answered false, 0 or an empty text; nothing
// is shown. User-interface thread only.
#include <memory>
#include <string>

#include "platform/cppsqlite3/CppSQLite3.h"
#include "player/library/sql_params.h"

namespace OvMMPlayer {

class MediaHistoryManager;
class BookmarkMan;
class BookmarkFile;

// Rows of a statement run with bound parameters; the rows go before the
// statement that holds them.
struct BoundQuery {
    CppSQLite3Statement statement;
    CppSQLite3Query rows;
};

// tblFileList: media hash to the path it was opened from.
class FileList {
public:
    explicit FileList(MediaHistoryManager* manager) : m_manager(manager) {}
    virtual ~FileList() = default;

    bool CreateTable();
    bool Find(const std::wstring& hash);
    // True only when a new row was added. A known hash opened from another
    // place gets its stored path moved there.
    bool Add(const std::wstring& hash, const std::wstring& path);
    bool Remove(const std::wstring& hash);
    std::wstring GetPathName(const std::wstring& hash);
    std::wstring GetFileName(const std::wstring& hash);

private:
    MediaHistoryManager* m_manager;
};

// tblHistory: the last play of each hash; one row per second.
class History {
public:
    explicit History(MediaHistoryManager* manager) : m_manager(manager) {}
    virtual ~History() = default;

    static constexpr long long kKeepSeconds = 1296000;  // 15 days

    bool CreateTable();
    void DeleteOlderThan();
    bool Find();
    // A play of the manager's current media, then the oldest rows past limit go.
    bool Touch(const std::wstring& path, int limit);
    int GetCount();
    // Path of the n-th most recent play (0 newest); empty past the end.
    std::wstring GetRecentPath(int n);
    void Clear();
    void TrimOldest(int n);

private:
    MediaHistoryManager* m_manager;
};

class MediaHistoryManager {
public:
    using Clock = long long (*)();  // seconds since 1970
    static constexpr wchar_t kFileName[] = L"VazPlayerFavorite.stg";

    // The file in the data folder, or at path; clock null for the system's.
    explicit MediaHistoryManager(std::wstring path = {}, Clock clock = nullptr);
    MediaHistoryManager(const MediaHistoryManager&) = delete;
    MediaHistoryManager& operator=(const MediaHistoryManager&) = delete;
    virtual ~MediaHistoryManager();
    virtual bool MigrateOldDatabase() { return true; }

    bool Open();

    bool Query(const std::wstring& sql, CppSQLite3Query& query);
    bool Query(const std::wstring& sql, const SqlParams& params, BoundQuery& query);
    bool GetTable(const std::wstring& sql, CppSQLite3Table& table);
    // Rows the bound selection yields; -1 on an error.
    int CountRows(const std::wstring& sql, const SqlParams& params);
    bool Execute(const std::wstring& sql);
    bool Execute(const std::wstring& sql, const SqlParams& params);
    bool TableExists(const wchar_t* name);

    bool SetCurrentMedia(const std::wstring& path, const std::wstring& hash);
    void ClearCurrentMedia();
    std::wstring GetCurrentHash() const { return m_currentHash; }
    std::wstring GetCurrentPath() const { return m_currentPath; }
    std::wstring GetPathName(const std::wstring& hash);
    void ClearHistory();

    FileList* GetFileList() const { return m_fileList.get(); }
    History* GetHistory() const { return m_history.get(); }
    BookmarkMan* GetBookmarkMan() const { return m_bookmarks.get(); }
    CppSQLite3DB* GetDatabase() { return &m_db; }
    BookmarkFile* GetCurrentBookmarks();

    long long Now() const { return m_clock(); }
    const std::wstring& GetPath() const { return m_path; }

private:
    void PruneMissingFiles();

    std::unique_ptr<FileList> m_fileList;
    std::unique_ptr<History> m_history;
    std::unique_ptr<BookmarkMan> m_bookmarks;
    CppSQLite3DB m_db;
    std::wstring m_currentPath;
    std::wstring m_currentHash;
    std::wstring m_path;
    Clock m_clock;
};

// Drive types asked once per letter for one pass over the stored paths: under
// Wine each question is a call to the mount manager service, which made the
// prune of 100,000 rows take many minutes.
class DriveTypes {
public:
    unsigned Of(wchar_t letter);

private:
    unsigned types_[26] = {};
    bool asked_[26] = {};
};

// Whether the start-up prune may forget a file stored under this path: it
// lies on a present, fixed local volume and nothing is there any more.
bool IsVanishedLocalFile(const std::wstring& path, DriveTypes* drives = nullptr);

}  // namespace OvMMPlayer
