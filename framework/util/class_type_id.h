// Class-wide type numbers for cheap kind tests on object families (players,
// filter descriptors, widgets): each class draws its number once, on first
// use, from one process-wide counter.
#pragma once

#include <windows.h>

LONG NextClassTypeId();
