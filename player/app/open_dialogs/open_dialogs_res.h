// Templates of the open-address dialog and the simple open window.
#pragma once

#define IDD_URL_DIALOG 160
#define IDC_URL_EDIT 1472
#define IDC_URL_LIST 1473
#define IDC_URL_CATEGORY 1474
#define IDC_URL_OPEN_FOLDER 1475
#define IDC_URL_LABEL 1476
#define IDC_URL_CATEGORY_LABEL 1477
#define IDC_URL_REFRESH 1478

#define IDD_SIMPLE_OPEN 257
#define IDC_SIMPLE_FILE_LIST 1375
