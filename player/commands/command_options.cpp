/*
 * Changes a single option of a settings page on behalf of a command. Each changing function looks
 * the value up, alters it and, if it reports a change, commits it and then applies it through the
 * page. A null page, an unknown value or an unsuitable type gives false and leaves the option
 * alone.
 */
#include "player/commands/command_options.h"

#include "player/playback/player_neighbours.h"
#include "player/settings/page.h"
#include "player/settings/values.h"

namespace OvMMPlayer {

namespace {

using namespace Option;

// Tries the value types in turn. A bool takes any nonzero number as true; a type not listed is
// refused with false.
bool SetNumber(Value* value, int number)
{
    if (auto* v = dynamic_cast<ValueBool*>(value))
        return v->Set(number != 0);
    if (auto* v = dynamic_cast<ValueInt*>(value))
        return v->Set(number);
    if (auto* v = dynamic_cast<ValuePercent*>(value))
        return v->Set(number);
    if (auto* v = dynamic_cast<ValueRange*>(value))
        return v->SetPos(number);
    if (auto* v = dynamic_cast<ValueGroupBase*>(value))
        return v->Select(number);
    return false;
}

// An unchanged value stops here, so choosing the setting already in force writes nothing.
bool CommitAndApply(Page* page, Value* value, bool changed)
{
    if (!changed)
        return false;
    page->CommitValue(value);
    page->ApplyValue(value);
    return true;
}

}  // namespace

bool SetOptionNumber(Page* page, int value, int number)
{
    Value* v = page ? page->GetValue(value) : nullptr;
    return v && CommitAndApply(page, v, SetNumber(v, number));
}

bool SetOptionText(Page* page, int value, const wchar_t* text)
{
    Value* v = page ? page->GetValue(value) : nullptr;
    return v && CommitAndApply(page, v, v->FromString(text));
}

bool ToggleOption(Page* page, int value)
{
    auto* flag = page ? dynamic_cast<ValueBool*>(page->GetValue(value)) : nullptr;
    if (!flag)
        return false;
    flag->Toggle();
    // Toggling a bool is a change in any case, hence the fixed true.
    return CommitAndApply(page, flag, true);
}

bool StepOption(Page* page, int value, int delta)
{
    Value* v = page ? page->GetValue(value) : nullptr;
    int number = 0;
    // Bools, ranges and groups are refused, although SetNumber could set them.
    if (!v || (!dynamic_cast<ValueInt*>(v) && !dynamic_cast<ValuePercent*>(v)) || !Player::ReadValueNumber(v, &number))
        return false;
    return CommitAndApply(page, v, SetNumber(v, number + delta));
}

bool ResetOption(Page* page, int value)
{
    Value* v = page ? page->GetValue(value) : nullptr;
    return v && CommitAndApply(page, v, page->ResetValue(value));
}

bool ReadOptionNumber(Page* page, int value, int* number)
{
    Value* v = page ? page->GetValue(value) : nullptr;
    return v && Player::ReadValueNumber(v, number);
}

}  // namespace OvMMPlayer
