// Process-wide objects reached without holding them: the play view, the
// option Director inside it and the TV channel database.
#pragma once

class CPlayView;
class CppSQLite3DB;
namespace OvMMPlayer::Option {
class Director;
}

// The play view registers itself (and the address of its Director member,
// which this layer cannot see) on construction and passes null on
// destruction.
void SetPlayView(CPlayView* view, OvMMPlayer::Option::Director* director = nullptr);
CPlayView* GetPlayView();
// Null outside the play view's lifetime.
OvMMPlayer::Option::Director* GetOptionDirector();

// The TV channel database, opened (and its table created) on first use; a
// failed opening is tried again by the next call and leaves it closed.
CppSQLite3DB& GetTvChannelDb();
