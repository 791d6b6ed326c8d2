/*
 * Gives each request a new handler, owned until destruction.
 */
#include "player/app/options_window_standin.h"

OvMMPlayer::Option::PageHandler* OptionsWindowStandIn::GetPageHandler(int)
{
    m_handlers.push_back(std::make_unique<Handler>(this));
    return m_handlers.back().get();
}
