#pragma once
// Resume positions of media files, kept per file hash in a small SQLite
// database of its own. Every failure stays inside: writes answer false, reads
// -1, and a damaged or locked file is reported and left as it is.
#include <memory>
#include <string>

class CppSQLite3DB;

namespace OvMMPlayer {

class HistoryPosStore {
public:
    using Clock = long long (*)();  // seconds since 1970

    // The store in "VazPlayerHistoryPos.stg" of the data folder, or at the
    // path SetDefaultPath gave.
    HistoryPosStore();
    // A store at another path (UTF-16), with its own clock for tests.
    HistoryPosStore(std::wstring path, Clock clock);
    HistoryPosStore(const HistoryPosStore&) = delete;
    HistoryPosStore& operator=(const HistoryPosStore&) = delete;
    ~HistoryPosStore();

    bool Open();
    bool Insert(const std::string& hash, int milliseconds);
    bool Update(const std::string& hash, int milliseconds);
    void Delete(const std::string& hash);
    void DeleteAll();
    // Stored position in milliseconds, -1 when none or on failure.
    int GetSeek(const std::string& hash);
    // Removes rows written more than seven days ago.
    void DeleteOlderThan();

    bool IsOpen() const { return m_opened; }
    const std::wstring& GetPath() const { return m_path; }
    // The last database failure, empty while none happened.
    const std::string& GetLastError() const { return m_lastError; }

    // Where stores made without a path go, for tests; empty restores the data folder.
    static void SetDefaultPath(const std::wstring& path);

    static constexpr long long kKeepSeconds = 7LL * 24 * 60 * 60;
    static constexpr wchar_t kFileName[] = L"VazPlayerHistoryPos.stg";

private:
    template <class F>
    bool Run(F work);

    std::wstring m_path;
    Clock m_clock;
    std::unique_ptr<CppSQLite3DB> m_db;
    bool m_opened = false;
    std::string m_lastError;
};

}  // namespace OvMMPlayer
