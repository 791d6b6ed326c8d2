/*
 * Answers false to every caller, without looking for a server.
 */
#include "player/app/shell_standins.h"

bool IsOverlayServerRunning()
{
    return false;
}
