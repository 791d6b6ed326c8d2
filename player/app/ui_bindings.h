#pragma once
// Binds the skin widgets' neighbours and the skinned message box and starts
// the script host; the application's start-up calls it once, on the
// user-interface thread.
void BindSkinWidgetsAndScripts();
