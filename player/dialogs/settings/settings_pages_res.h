// Templates of the top-level option pages and the output-level dialog. Each
// page numbers its own controls; the numbers repeat across templates.
#pragma once

#define IDD_PAGE_GENERAL 132
#define IDD_PAGE_PLAY 136
#define IDD_PAGE_VIDEO 138
#define IDD_PAGE_ASSOCIATE 140
#define IDD_PAGE_DEVICE 237
#define IDD_IMAGE_SELECT 253
#define IDB_IMAGE_SELECT 282
#define IDD_SET_SHORTCUT 142
#define IDD_SET_SHORTCUT_RV 250
