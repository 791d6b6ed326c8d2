#include "player/settings/history_pos_store.h"

#include <windows.h>

#include <ctime>

#include "framework/system/folders.h"
#include "platform/atl/atlconv.h"
#include "platform/cppsqlite3/CppSQLite3.h"

namespace OvMMPlayer {

namespace {

const char kCreate[] = "create table tblHistoryPos([idx] integer not null primary key autoincrement,"
                       "[hash_string] char(32),[seek] integer,[time] bigint);"
                       "create unique index idx_historypos_hash on tblHistoryPos(hash_string);";

// A file another program holds locked is not waited for long: playback goes
// on without resume positions.
constexpr int kBusyTimeoutMs = 250;

std::wstring g_defaultPath;

long long SystemClock()
{
    return static_cast<long long>(_time64(nullptr));
}

}  // namespace

HistoryPosStore::HistoryPosStore()
    : HistoryPosStore(g_defaultPath.empty() ? GetDataFilePath(kFileName) : g_defaultPath, SystemClock)
{}

void HistoryPosStore::SetDefaultPath(const std::wstring& path)
{
    g_defaultPath = path;
}

HistoryPosStore::HistoryPosStore(std::wstring path, Clock clock)
    : m_path(std::move(path)), m_clock(clock ? clock : SystemClock), m_db(std::make_unique<CppSQLite3DB>())
{}

HistoryPosStore::~HistoryPosStore()
{
    try {
        m_db->close();
    } catch (const CppSQLite3Exception&) {
        // a failing close loses nothing that was not already written
    }
}

template <class F>
bool HistoryPosStore::Run(F work)
{
    if (!m_opened && !Open())
        return false;
    try {
        work(*m_db);
        return true;
    } catch (const CppSQLite3Exception& e) {
        m_lastError = e.errorMessage();
        OutputDebugStringA(("resume positions: " + m_lastError + "\n").c_str());
        return false;
    }
}

bool HistoryPosStore::Open()
{
    if (m_opened)
        return true;
    try {
        m_db->close();
        m_db->open(CW2A(m_path.c_str(), CP_UTF8));
        m_db->setBusyTimeout(kBusyTimeoutMs);
        // A file that is not a database fails here and is left untouched.
        if (!m_db->tableExists("tblHistoryPos"))
            m_db->execDML(kCreate);
        m_opened = true;
        m_lastError.clear();
    } catch (const CppSQLite3Exception& e) {
        m_lastError = e.errorMessage();
        OutputDebugStringA(("resume positions unavailable: " + m_lastError + "\n").c_str());
        try {
            m_db->close();
        } catch (const CppSQLite3Exception&) {}
    }
    return m_opened;
}

bool HistoryPosStore::Insert(const std::string& hash, int milliseconds)
{
    return Run([&](CppSQLite3DB& db) {
        CppSQLite3Statement s = db.compileStatement("insert into tblHistoryPos(hash_string,seek,time) values(?,?,?);");
        s.bind(1, hash.c_str());
        s.bind(2, milliseconds);
        s.bind(3, m_clock());
        s.execDML();
    });
}

bool HistoryPosStore::Update(const std::string& hash, int milliseconds)
{
    return Run([&](CppSQLite3DB& db) {
        CppSQLite3Statement s = db.compileStatement("update tblHistoryPos set seek=?,time=? where hash_string=?;");
        s.bind(1, milliseconds);
        s.bind(2, m_clock());
        s.bind(3, hash.c_str());
        s.execDML();
    });
}

void HistoryPosStore::Delete(const std::string& hash)
{
    Run([&](CppSQLite3DB& db) {
        CppSQLite3Statement s = db.compileStatement("delete from tblHistoryPos where hash_string=?;");
        s.bind(1, hash.c_str());
        s.execDML();
    });
}

void HistoryPosStore::DeleteAll()
{
    Run([](CppSQLite3DB& db) { db.execDML("delete from tblHistoryPos;"); });
}

int HistoryPosStore::GetSeek(const std::string& hash)
{
    int seek = -1;
    Run([&](CppSQLite3DB& db) {
        CppSQLite3Statement s = db.compileStatement("select seek from tblHistoryPos where hash_string=?;");
        s.bind(1, hash.c_str());
        CppSQLite3Query q = s.execQuery();
        if (!q.eof())
            seek = q.getIntField(0, -1);
    });
    return seek;
}

void HistoryPosStore::DeleteOlderThan()
{
    Run([&](CppSQLite3DB& db) {
        CppSQLite3Statement s = db.compileStatement("delete from tblHistoryPos where time<?;");
        s.bind(1, m_clock() - kKeepSeconds);
        s.execDML();
    });
}

}  // namespace OvMMPlayer
