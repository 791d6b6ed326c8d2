/*
 * Turns a value type code into its word. The array follows the enum and starts at kTypeString, so
 * kTypeColor, 4, reads entry 3.
 */
#include "player/settings/option_types.h"

namespace OvMMPlayer::Option {

const wchar_t* GetValueTypeName(int typeCode)
{
    static const wchar_t* const kWords[] = {L"string",  L"boolean", L"integer", L"color",
                                            L"percent", L"group",   L"range"};
    if (typeCode < kTypeString || typeCode > kTypeRange)
        return nullptr;
    return kWords[typeCode - kTypeString];
}

}  // namespace OvMMPlayer::Option
