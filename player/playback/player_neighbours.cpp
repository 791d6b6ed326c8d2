/*
 * Reduces the different option value classes to a plain int or text, and hands out the objects the
 * players share. The number readers all go through ReadValueNumber, so a new value class needs a
 * branch only there.
 */
#include "player/playback/player_neighbours.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/settings/director.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Player {

OvMMPlayer::Util::FilterDirector* Director()
{
    return Singleton<OvMMPlayer::Util::FilterDirector>::Instance();
}

PlayerNeighbours& GetPlayerNeighbours()
{
    // Built on the first call and shared by all callers, so a function plugged in through the
    // returned reference is seen everywhere.
    static PlayerNeighbours neighbours;
    return neighbours;
}

bool ReadValueNumber(OvMMPlayer::Option::Value* v, int* number)
{
    using namespace OvMMPlayer::Option;
    int n = 0;
    if (auto* b = dynamic_cast<ValueBool*>(v))
        n = b->Get() ? 1 : 0;
    else if (auto* i = dynamic_cast<ValueInt*>(v))
        n = i->Get();
    else if (auto* p = dynamic_cast<ValuePercent*>(v))
        n = p->Get();
    else if (auto* c = dynamic_cast<ValueColor*>(v))
        n = static_cast<int>(c->Get());
    else if (auto* r = dynamic_cast<ValueRange*>(v))
        n = r->GetPos();
    else if (auto* g = dynamic_cast<ValueGroupBase*>(v))
        n = g->GetSelected();
    else
        return false;
    // A null number is allowed: the call then only tells whether the value holds a number.
    if (number)
        *number = n;
    return true;
}

bool ReadOptionNumber(int page, int value, int* number)
{
    return ReadValueNumber(OvMMPlayer::Option::GetOptionValue(page, value), number);
}

int ValueNumber(OvMMPlayer::Option::Value* value)
{
    int n = 0;
    // The result can be ignored because a failed read leaves n at 0.
    ReadValueNumber(value, &n);
    return n;
}

bool ReadOptionText(int page, int value, std::wstring* text)
{
    auto* s = dynamic_cast<OvMMPlayer::Option::ValueString*>(OvMMPlayer::Option::GetOptionValue(page, value));
    if (!s)
        return false;
    if (text)
        *text = static_cast<const wchar_t*>(s->Get());
    return true;
}

}  // namespace OvMMPlayer::Player
