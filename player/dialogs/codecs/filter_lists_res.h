// Templates and control ids of the codec and filter option pages and of the
// filter priority and blocked filter panes.
#pragma once

#define IDD_CODEC_LIST 148
#define IDD_SET_CODEC_FILTER 154
#define IDD_FILTER_PRIORITY 183
#define IDD_FILTER_PRIORITY_PANE 280
#define IDD_FILTER_BLOCK_PANE 281

// Codec and filter option page.
#define IDC_SCF_PROPERTY 1513
#define IDC_SCF_VIDEO 1535
#define IDC_SCF_AUDIO 1536
#define IDC_SCF_SOURCE 1575

// Filter list option pages.
#define IDC_CL_LIST 1588
#define IDC_CL_COMBO 1591

// Filter merit option page.
#define IDC_FPR_LIST 1375
#define IDC_FPR_SYSTEM 1513
#define IDC_FPR_DELETE 1514
#define IDC_FPR_USE 1534
#define IDC_FPR_DONT_USE 1535
#define IDC_FPR_PREFER 1536
#define IDC_FPR_MERIT 1573
#define IDC_FPR_MERIT_GROUP 1618

// Filter priority pane.
#define IDC_FP_LIST 1484
#define IDC_FP_NEVER 1534
#define IDC_FP_ALWAYS 1535
#define IDC_FP_BY_MERIT 1536
#define IDC_FP_REMOVE 1701
#define IDC_FP_UP 1702
#define IDC_FP_DOWN 1703
#define IDC_FP_POOL 1704
#define IDC_FP_GROUP 1790
#define IDC_FP_ADD_SYSTEM 1792
#define IDC_FP_ADD_FILE 1793
#define IDC_FP_MODE_GROUP 1799
#define IDC_FP_MERIT 1800

// Blocked filter pane.
#define IDC_FB_LIST 1484
#define IDC_FB_POOL 1699
#define IDC_FB_GROUP 1788
