// The TV channel store "config\tv_channel.db" in the data folder.
#pragma once

class CppSQLite3DB;

// Opens the database and creates its table and indexes when missing; on a
// database error the connection is closed again and false returned.
bool OpenTvChannelDb(CppSQLite3DB& db);

namespace TvChannelDb {
inline constexpr wchar_t kFileName[] = L"config\\tv_channel.db";
inline constexpr char kTableName[] = "tv_channel";
extern const char kCreateScript[];
}  // namespace TvChannelDb
