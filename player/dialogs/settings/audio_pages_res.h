// Templates of the Audio page, its two sub-pages, the preset name box and the
// output preset summary. Each template numbers its own controls.
#pragma once

#define IDD_PAGE_AUDIO 139
#define IDD_SET_WINAMP_DSP 147
#define IDD_SET_EMBEDDED_AUDIO 155
#define IDD_EQ_LIST_INPUT 178
#define IDD_AUDIO_OUTPUT_SUMMARY 273
