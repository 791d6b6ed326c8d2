// Templates of the Subtitle page and its folder and language dialog.
#pragma once

#define IDD_PAGE_SUBTITLE 137
#define IDD_SUBTITLE_FOLDER 145
