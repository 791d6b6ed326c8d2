// The playing video's size as the viewer sees it.
#pragma once

namespace OvMMPlayer::Player {

// The video renderer's picture size with the width corrected by the aspect
// ratio of its connected media type (width = height x aspectX / aspectY). The
// aspect terms are optional outputs (0 when the type has none); false when
// there is no renderer or it gives no size.
bool GetVideoDisplaySize(int* width, int* height, int* aspectX, int* aspectY);

}  // namespace OvMMPlayer::Player
