// Templates of the key assignment by menu: the dialog and its menu list.
#pragma once

#define IDD_MENU_CUST 267
#define IDD_POPUP_MENU 268
#define IDD_POPUP_SHORTCUT 272
