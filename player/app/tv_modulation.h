#pragma once
// The BDA modulation a stored channel's type tunes with.
long TvModulationOfType(int type);
