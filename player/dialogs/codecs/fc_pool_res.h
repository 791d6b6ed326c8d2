// Template and control ids of the filter and codec pool dialog.
#pragma once

#define IDD_FC_POOL 283

#define IDC_FCP_LIST 1375
#define IDC_FCP_LIST_GROUP 1803
#define IDC_FCP_VIDEO_GROUP 1795
#define IDC_FCP_AUDIO_GROUP 1796
#define IDC_FCP_SOURCE_GROUP 1797
#define IDC_FCP_SEARCH 1794
#define IDC_FCP_ADD_SYSTEM 1792
#define IDC_FCP_ADD_FILE 1701
#define IDC_FCP_PROPERTIES 1798
#define IDC_FCP_RESET 1703
#define IDC_FCP_VERIFY 1699
#define IDC_FCP_REMOVE 1702
#define IDC_FCP_REMOVE_ALL 1704
