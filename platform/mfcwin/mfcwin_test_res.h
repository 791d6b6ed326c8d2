#pragma once
// Resource identifiers of the test program's dialogs.
#define IDD_TEST_DATA 100
#define IDD_TEST_SMALL 101
#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_FLAG 1003
#define IDC_RADIO1 1004
#define IDC_RADIO2 1005
#define IDC_RADIO3 1006
#define IDC_PICK 1007
#define IDC_PICKTEXT 1008
#define IDC_SLIDER 1009
#define IDC_PUSH 1010
#define IDC_LIST 1011
#define IDC_AFTER 1012
