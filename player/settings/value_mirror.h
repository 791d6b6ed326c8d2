#pragma once
// Finding the skin widget that mirrors a value.
#include "player/settings/option_types.h"

namespace KW::Window::UI {
class XWindow;
}

namespace OvMMPlayer::Option {

class Value;

// The widget named by the control row in the play view's skin window (or its
// control box); null without play view, host or widget.
KW::Window::UI::XWindow* FindMirrorWidget(const Value* value, const ControlTableRow* row, bool controlBox);

}  // namespace OvMMPlayer::Option
