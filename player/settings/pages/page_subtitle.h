#pragma once
// Where subtitles are drawn, their default style, subtitle sharing and timing.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSubtitle : public PageTables<Page, 38, 12544, 12607> {
public:
    PageSubtitle(Director* director, PageHandler* handler) : PageTables(L"Subtitle", director, handler) {}

    enum : int {
        kOutputDevice = 0,
        kShowSubtitle = 1,
        kExtendVideo = 4,
        kExtendVideoBySize = 5,
        kRestrictVideoRect = 6,
        kUseEmbeddedFont = 7,
        kFontName = 8,
        kCharSet = 9,
        kFontSize = 10,
        kBold = 11,
        kLetterSpacing = 12,
        kLineSpacing = 13,
        kScaleX = 14,
        kScaleY = 15,
        kColorSubtitle = 16,
        kWidthOutline = 22,
        kDepthShadow = 23,
        kHorz = 25,
        kVert = 26,
        kDxTextureType = 33,
        kItalic = 34,
        kSyncUnit = 37,
    };

    void FillValueTable() override;
    void FillControlTable() override;
    bool CreateValues() override;
    void RefreshValue(Value* value) override;

    void SetUserAuthenticated(bool flag);
    bool IsUserAuthenticated() const { return m_authenticated; }

private:
    bool m_authenticated = false;
};

// Extra subtitle folders and the preferred subtitle language.
class PageSubtitleFolder : public PageTables<Page, 4, 13312, 13325> {
public:
    PageSubtitleFolder(Director* director, PageHandler* handler) : PageTables(L"ExtFolder", director, handler) {}

    enum : int { kFolder, kSearchFirst, kUseLang, kSelLang };

    void FillValueTable() override;
    void FillControlTable() override;
    bool CreateValues() override;
    void RefreshValue(Value* value) override;
    CString GetLanguageName(int index) const;
};

// Positions of the character-set list.
int CharsetFromIndex(int position);
const wchar_t* CharsetTextPath(int position);
CString CharsetDisplayName(int position);

}  // namespace OvMMPlayer::Option
