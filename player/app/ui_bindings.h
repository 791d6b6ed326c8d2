#pragma once
// Binds the skin widgets' neighbours (key texts, tooltips, the caption
// widget) and the skinned message box and starts the script host; the
// application's start-up calls it once, on the user-interface thread.
void BindSkinWidgetsAndScripts();
