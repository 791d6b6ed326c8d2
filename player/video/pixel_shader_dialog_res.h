/*
 * Numbers the dialog and its controls; the dialog test finds the lists and presses the buttons by
 * these values.
 */
#pragma once
// Resource identifiers of the pixel-shader dialog.
#define IDD_PIXEL_SHADER 255
#define IDC_PS_SHADERS 1375
#define IDC_PS_ACTIVE 1376
#define IDC_PS_LABEL_SHADERS 1739
#define IDC_PS_LABEL_ACTIVE 1740
#define IDC_PS_INFO 1741
#define IDC_PS_UNCHECK_ALL 1700
#define IDC_PS_RELOAD 1699
#define IDC_PS_OPEN_FOLDER 1514
#define IDC_PS_UP 1279
#define IDC_PS_DOWN 1280
#define IDC_PS_DELETE 1281
