#include "player/settings/data_stream.h"

namespace OvMMPlayer::Option {

DataStream::~DataStream() = default;
DataStream* DataStream::GetChild(int)
{
    return nullptr;
}
void DataStream::SetName(const wchar_t*) {}
CString DataStream::GetName()
{
    return CString();
}
int DataStream::GetChildCount()
{
    return 0;
}

}  // namespace OvMMPlayer::Option
