// The script classes "Application" and "Player" and the function "alert" of
// the overlay's script VM.
#pragma once

#include <string>

class XOSScriptManager;

// The manager whose targets the natives act on (one per process).
void SetScriptClassManager(XOSScriptManager* manager);
// Registers both classes and "alert" in the current VM's root table; throws
// SqPlus::SquirrelError.
void RegisterScriptClasses();
// The box of "alert" (XOSScriptManager's bound box).
void ShowScriptBox(const std::wstring& text);
