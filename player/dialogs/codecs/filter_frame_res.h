// Templates and control ids of the codec and filter window and its
// source, video and audio panes.
#pragma once

#define IDD_FILTER_FRAME 276
// Pane n's template is IDD_FILTER_PANE_FIRST + n.
#define IDD_FILTER_PANE_FIRST 277
#define IDD_FILTER_SPLITTER_PANE 277
#define IDD_FILTER_VIDEO_PANE 278
#define IDD_FILTER_AUDIO_PANE 279

#define IDC_FF_TABS 1501
#define IDC_FF_GROUP 1787
#define IDC_FF_VIDEO_GROUP 1789
