#include "framework/files/tv_channel_db.h"

#include "framework/system/folders.h"
#include "platform/atl/atlconv.h"
#include "platform/cppsqlite3/CppSQLite3.h"

namespace TvChannelDb {

const char kCreateScript[] = "create table tv_channel("
                             "idx integer not null primary key autoincrement, "
                             "active integer default 0, "
                             "is_cable integer default 1, "
                             "is_digital integer default 1, "
                             "physical_channel integer default -1, "
                             "virtual_channel integer default -1, "
                             "virtual_channel_sub integer default -1, "
                             "type integer default 0, "
                             "name varchar(255) default '', "
                             "channel_name varchar(255) default '');"
                             "create index idx_tv_channel_active on tv_channel(active);"
                             "create index idx_tv_channel_is_cable on tv_channel(is_cable);"
                             "create index idx_tv_channel_virtual_channel on tv_channel(virtual_channel);"
                             "create index idx_tv_channel_physical_channel on tv_channel(physical_channel);";

}  // namespace TvChannelDb

bool OpenTvChannelDb(CppSQLite3DB& db)
{
    std::wstring path = GetDataFilePath(TvChannelDb::kFileName);
    // SQLite creates the file but not the config folder it lives in.
    EnsureDirectory(GetFullPath(path.c_str(), true).c_str());
    try {
        db.open(CW2A(path.c_str(), CP_UTF8));
        if (!db.tableExists(TvChannelDb::kTableName))
            db.execDML(TvChannelDb::kCreateScript);
    } catch (const CppSQLite3Exception&) {
        db.close();
        return false;
    }
    return true;
}
