#pragma once
// Binds the menu generator where the layers below it ask for menus: the
// DVD player's DVD column and the command handler's menu cycling. The
// program calls it once at start-up.
void BindMenuGenerator();
