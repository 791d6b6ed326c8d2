#include "framework/util/class_type_id.h"

LONG NextClassTypeId()
{
    static volatile LONG counter = 0;
    return InterlockedIncrement(&counter);
}
