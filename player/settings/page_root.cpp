#include "player/settings/page_root.h"

namespace OvMMPlayer::Option {

PageRoot::PageRoot(Director* director, PageHandler* handler) : Page(L"Root", director, handler) {}

void PageRoot::LoadStream(DataStream* stream)
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->LoadStream(stream);
}

void PageRoot::SaveStream(DataStream* stream)
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->SaveStream(stream);
}

void PageRoot::Clear()
{
    DeleteValues();
    ForgetChildren();
}

}  // namespace OvMMPlayer::Option
