#include "player/app/tv_modulation.h"

long TvModulationOfType(int type)
{
    switch (type) {
    case 2: return 3;   // 64-QAM
    case 3: return 11;  // 256-QAM
    case 4: return 23;  // 8-VSB
    case 5: return 24;  // 16-VSB
    default: return 0;  // not defined
    }
}
