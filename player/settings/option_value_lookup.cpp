/*
 * Finds an option value through the current Director, giving null when the Director, the page or
 * the value is not there.
 */
#include "framework/system/current_objects.h"
#include "player/settings/director.h"

namespace OvMMPlayer::Option {

Value* GetOptionValue(int pageIndex, int valueIndex)
{
    Director* director = GetOptionDirector();
    Page* page = director ? director->GetPage(pageIndex) : nullptr;
    return page ? page->GetValue(valueIndex) : nullptr;
}

}  // namespace OvMMPlayer::Option
