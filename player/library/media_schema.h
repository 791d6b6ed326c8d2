/*
 * Holds the SQL that creates the three tables with their indexes, as wide literals joined at
 * compile time. SQLite keeps a table's creating text in the file, so the tabs between the columns
 * become part of the stored schema and a change to them shows there.
 */
#pragma once
// The creation texts of the media database's tables, each run as one batch.
namespace OvMMPlayer::MediaSchema {

#define VAZ_T4 L"\t\t\t\t"
inline constexpr wchar_t kFileList[] =
    L"create table tblFileList(" VAZ_T4 L"[idx] integer primary key autoincrement," VAZ_T4 L"[hash_string] char(32),"
    VAZ_T4 L"[pathname] varchr(512)," VAZ_T4 L"[reg_time] date," VAZ_T4 L"[ref_count] integer" VAZ_T4 L");" VAZ_T4
    L"create unique index idx_filelist_hash on tblFileList(hash_string);";
#undef VAZ_T4

#define VAZ_T3 L"\t\t\t"
// Two unique indexes: a hash has one row, and no two rows share a time, so a second play within
// the same second needs another time.
inline constexpr wchar_t kHistory[] = L"create table tblHistory(" VAZ_T3 L"[idx] integer primary key autoincrement,"
    VAZ_T3 L"[hash_string] char(32)," VAZ_T3 L"[time] date" VAZ_T3 L");" VAZ_T3
    L"create unique index idx_history_hash on tblHistory(hash_string);" VAZ_T3
    L"create unique index idx_history_time on tblHistory(time);";
#undef VAZ_T3

#define VAZ_T9 L"\t\t\t\t\t\t\t\t\t"
// Neither index is unique, as one media file may have many bookmarks.
inline constexpr wchar_t kBookmark[] = L"create table tblBookmark" VAZ_T9 L"(" VAZ_T9
    L"[idx] integer not null primary key autoincrement," VAZ_T9 L"[hash_string] char(32)," VAZ_T9 L"[seek] number,"
    VAZ_T9 L"[name] varchar(1024)," VAZ_T9 L"[thumbnail] blob" VAZ_T9 L");" VAZ_T9
    L"create index hash_bookmark_hash on tblBookmark(hash_string);" VAZ_T9
    L"create index seek_bookmark_hash on tblBookmark(seek);";
#undef VAZ_T9

}  // namespace OvMMPlayer::MediaSchema
