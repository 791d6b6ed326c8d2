// The video window of a graph's renderer, asked of the renderer itself.
#pragma once

#include "platform/atl/atlbase.h"

#include <windows.h>
#include <control.h>

namespace OvMMPlayer::Player {

// Wine's graph forwards IVideoWindow with its own lock held, and the
// renderer's window calls send messages to the threads of the windows they
// touch (the renderer's, and the owner it erases). An open on the loading
// thread then waited inside that lock for the view thread, while the view
// thread's next state query waited for the lock: both stood still. The
// renderer's own interface takes no graph lock. Null when no filter of the
// graph has a video window.
CComPtr<IVideoWindow> RendererVideoWindow(IUnknown* graph);

}  // namespace OvMMPlayer::Player
