// Binds what the widget toolkit asks of the overlay parts above it.
#pragma once

#include <windows.h>

// Called once at library start with the overlay library's module.
void BindToolkitNeighbours(HMODULE overlayModule);
