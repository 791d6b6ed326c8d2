// Every row of the General, Play, SeekTime, Skip, SetOSD, Shortcut and
// ShortcutRV pages against the tables of the option pages, with and without
// the built-in language document (whose "default" attributes must agree).
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/files/files.h"
#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/msxml/msxml2ptr.h"
#include "player/playback/player_handler.h"
#include "player/settings/test_support.h"

using namespace OptionTest;
using OvMMPlayer::PlayerHandler;

namespace {

struct RowExpect {
    int page;
    int index;
    const wchar_t* key;
    int type;
    int number;           // default of a number value
    const wchar_t* text;  // default of a string value
    int control;
    ApplyCallback apply;
    unsigned mask;
};

using P = PlayerHandler;
constexpr int S = kTypeString, B = kTypeBool, I = kTypeInt, C = kTypeColor, R = kTypePercent, G = kTypeGroup;

const RowExpect kRows[] = {
    // General
    {0, 0, L"TopMost", I, 0, nullptr, 0x1102, &P::UpdateTopmost, 0x1F},
    {0, 1, L"TopMostFullscreen", B, 1, nullptr, 0x1103, nullptr, 0},
    {0, 2, L"OpenSimilarFile", I, 0, nullptr, 0x1105, nullptr, 0},
    {0, 3, L"OpenFileAccuracy", R, 70, nullptr, 0, nullptr, 0},
    {0, 4, L"UseSpaceForAccuracy", B, 0, nullptr, 0, nullptr, 0},
    {0, 5, L"ExactLetterForAccuracy", B, 0, nullptr, 0, nullptr, 0},
    {0, 6, L"ShowMessage", B, 1, nullptr, 0x1106, nullptr, 0},
    {0, 7, L"PlayRepeat", B, 0, nullptr, 0x1107, nullptr, 0},
    {0, 8, L"PlayRandom", B, 0, nullptr, 0x1108, nullptr, 0},
    {0, 9, L"StartLatestPos", B, 1, nullptr, 0x1109, nullptr, 0},
    {0, 10, L"RemeberLatestPlayList", B, 1, nullptr, 0x110A, nullptr, 0},
    {0, 11, L"ShowTooltip", B, 1, nullptr, 0x110D, nullptr, 0x3},
    {0, 12, L"ShowTrayIcon", B, 0, nullptr, 0x110E, nullptr, 0x3},
    {0, 13, L"AllowMultiInstance", B, 0, nullptr, 0x110F, nullptr, 0},
    {0, 14, L"PauseWhenMinimize", B, 1, nullptr, 0x1110, &P::Minimize, 0},
    {0, 15, L"ShowLogoDuringPause", B, 1, nullptr, 0x1111, nullptr, 0},
    {0, 16, L"Skin", S, 0, L"Default", 0, nullptr, 0x1},
    {0, 17, L"OpenMode", I, 0, nullptr, 0, nullptr, 0},
    {0, 18, L"Sxi", S, 0, L"", 0, nullptr, 0},
    {0, 19, L"Sxp", S, 0, L"", 0, nullptr, 0},
    {0, 20, L"Sxs", B, 0, nullptr, 0, nullptr, 0},
    {0, 21, L"LangFile", S, 0, L"korean.xml", 0, nullptr, 0},
    {0, 22, L"AutoUpdate", I, 2, nullptr, 0x1117, nullptr, 0},
    {0, 23, L"AutoUpdateLastCheckTime", S, 0, L"0", 0, nullptr, 0},
    {0, 24, L"WatchFolder", B, 1, nullptr, 0x111C, &P::UpdateFolderWatch, 0x2},
    {0, 25, L"RemberPosition", B, 1, nullptr, 0x110B, &P::UpdateResumePosition, 0xA30},
    {0, 26, L"OpenAllFile", B, 0, nullptr, 0x110C, nullptr, 0},
    {0, 27, L"ShowClock", B, 0, nullptr, 0x111D, nullptr, 0},
    {0, 28, L"ShowClockTimeFormat", S, 0, L"[%TIME%] - %SRCNAME%", 0, nullptr, 0},
    {0, 29, L"RemeberWindowPosition", B, 1, nullptr, 0x111F, nullptr, 0},
    {0, 30, L"UseRunPlayComplete", B, 0, nullptr, 0x1120, nullptr, 0},
    {0, 31, L"TypeRunPlayComplete", I, 0, nullptr, 0, &P::ApplyFinishMode, 0x1},
    {0, 32, L"LoadWorkThread", B, 1, nullptr, 0x1121, nullptr, 0},
    {0, 33, L"", B, 1, nullptr, 0, nullptr, 0},
    {0, 34, L"RestoreWindowOnPlayEnd", B, 0, nullptr, 0x1122, nullptr, 0},
    {0, 35, L"RestoreWindowOnCloseMedia", B, 0, nullptr, 0x1123, nullptr, 0},
    // Shortcut
    {1, 0, L"", S, 0, L"", 0, nullptr, 0},
    {1, 1, L"UseMultimediaKey", B, 1, nullptr, 5640, &P::ApplyUseMultimediaKey, 0x1},
    {1, 2, L"RecognizeMultimediaKeyAnywhere", B, 0, nullptr, 5641, &P::ApplyRecognizeMultimediaKeyAnywhere, 0x1},
    {1, 3, L"UseMultimeidaVolumeKey", B, 0, nullptr, 5642, &P::ApplyUseMultimeidaVolumeKey, 0x1},
    {1, 4, L"UseSoftwareDblClick", B, 0, nullptr, 5643, nullptr, 0},
    // ShortcutRV
    {2, 0, L"ToogleKeyCode", I, 121, nullptr, 0, &P::ApplyToogleKeyCode, 0},
    // SetOSD (the font default has its own test)
    {3, 0, L"AutoSize", B, 0, nullptr, 37128, &P::ApplyOsdAutoSize, 0x80},
    {3, 1, L"TextColor", C, 0xFFCCCC, nullptr, 37125, &P::ApplyOsdTextColor, 0x80},
    {3, 2, L"OutlineColor", C, 0, nullptr, 37127, &P::ApplyOsdOutlineColor, 0x80},
    {3, 3, L"Bold", B, 0, nullptr, 0, &P::ApplyOsdBold, 0x80},
    {3, 4, L"Italic", B, 0, nullptr, 0, &P::ApplyOsdItalic, 0x80},
    {3, 5, L"Underline", B, 0, nullptr, 0, &P::ApplyOsdUnderline, 0x80},
    {3, 6, L"Strike", B, 0, nullptr, 0, &P::ApplyOsdStrike, 0x80},
    {3, 7, L"Size", I, 25, nullptr, 37123, &P::ApplyOsdSize, 0x80},
    {3, 8, L"Font", S, 0, nullptr, 37122, &P::ApplyOsdFont, 0x80},
    // Play
    {4, 0, L"ScreenSize", I, 6, nullptr, 0x2102, &P::ApplyScreenSize, 0x800},
    {4, 1, L"Priority", I, 1, nullptr, 0x2104, &P::ApplyProcessPriority, 0x1},
    {4, 2, L"ProhibitScreenSaver", B, 1, nullptr, 0x2105, &P::UpdateScreenSaver, 0x831},
    {4, 3, L"CorrectTempo", B, 1, nullptr, 0x210A, &P::ApplyCorrectTempo, 0x80},
    {4, 4, L"HideCursor", B, 1, nullptr, 0x210B, nullptr, 0},
    {4, 5, L"HistoryNum", I, 0, nullptr, 0x210E, nullptr, 0},
    {4, 6, L"DVDLocation", G, 0, nullptr, 0x2112, nullptr, 0},
    {4, 7, L"DVDLocationUser", S, 0, L"", 0x2114, nullptr, 0},
    {4, 8, L"LangMenu", I, 0, nullptr, 0x2117, &P::ApplyDvdMenuLanguage, 0x2},
    {4, 9, L"LangAudio", I, 0, nullptr, 0x2119, &P::ApplyDvdAudioLanguage, 0x2},
    {4, 10, L"LangSubtitle", I, 0, nullptr, 0x211B, &P::ApplyDvdSubtitleLanguage, 0x2},
    {4, 11, L"PlaylistSortFolder", B, 0, nullptr, 0, nullptr, 0},
    {4, 12, L"PlaylistAutoSave", B, 0, nullptr, 0, nullptr, 0},
    {4, 13, L"PlaylistLastFolder", S, 0, L"", 0, nullptr, 0},
    {4, 14, L"BookMarkAddSilent", B, 0, nullptr, 0, nullptr, 0},
    {4, 15, L"ShowBookmarkThumbnail", B, 1, nullptr, 0, nullptr, 0},
    {4, 16, L"FullScreenMonitor", S, 0, L"##CURRENT_MONITOR##", 0, nullptr, 0},
    {4, 17, L"MultiThreadDecodMethod_v4", I, 1, nullptr, 0, &P::ApplyMultiThreadDecode, 0},
    // SeekTime
    {10, 0, L"Seek1", I, 5, nullptr, 9227, nullptr, 0},
    {10, 1, L"Seek2", I, 10, nullptr, 9228, nullptr, 0},
    {10, 2, L"Seek3", I, 30, nullptr, 9229, nullptr, 0},
    {10, 3, L"Seek4", I, 60, nullptr, 9230, nullptr, 0},
    {10, 4, L"MoveKeyFrameUnit", B, 1, nullptr, 9235, &P::ApplyMoveKeyFrameUnit, 0x2},
    // Skip
    {11, 0, L"UseSkip", B, 0, nullptr, 9474, &P::ApplyUseSkip, 0x800},
    {11, 1, L"UseSkipOpening", B, 1, nullptr, 9475, &P::ApplyUseSkipOpening, 0x800},
    {11, 2, L"SkipOpeningSec", I, 30, nullptr, 9476, &P::ApplySkipOpeningSec, 0x800},
    {11, 3, L"UseSkipClose", B, 1, nullptr, 9479, &P::ApplyUseSkipClose, 0x800},
    {11, 4, L"SkipCloseSec", I, 30, nullptr, 9480, &P::ApplySkipCloseSec, 0x800},
};

struct PageShape {
    int page;
    int values;  // values created
    int rows;    // value range end
    int firstControl;
    int endControl;
};

const PageShape kShapes[] = {
    {0, 36, 36, 0x1100, 0x1124}, {1, 5, 5, 5632, 5646},       {2, 1, 1, 6400, 6405},
    {3, 9, 9, 37120, 37131},     {4, 18, 18, 0x2100, 0x2120}, {10, 5, 5, 9216, 9239},
    {11, 5, 6, 9472, 9489},      {15, 0, 1, 0x4600, 0x460A},  {20, 0, 1, 0x8001, 0x8006},
};

void CheckTables(Director& director, const char* where)
{
    for (const PageShape& shape : kShapes) {
        Page* page = director.GetPage(shape.page);
        ASSERT_NE(page, nullptr) << where << " page " << shape.page;
        EXPECT_EQ(shape.values, page->GetValueCount()) << where << " page " << shape.page;
        EXPECT_EQ(shape.rows, page->GetValueRange().end) << where << " page " << shape.page;
        EXPECT_EQ(shape.firstControl, page->GetControlRange().first) << where << " page " << shape.page;
        EXPECT_EQ(shape.endControl, page->GetControlRange().end) << where << " page " << shape.page;
    }
    for (const RowExpect& e : kRows) {
        Page* page = director.GetPage(e.page);
        const ValueTableRow* row = page->GetValueRow(e.index);
        Value* value = page->GetValue(e.index);
        ASSERT_TRUE(row && value) << where << " " << e.page << "/" << e.index;
        const std::wstring what = std::wstring(page->GetName()) + L"/" + e.key;
        EXPECT_STREQ(e.key, row->key) << what;
        EXPECT_STREQ(e.key, value->GetKey()) << what;
        EXPECT_EQ(e.type, row->type) << what;
        EXPECT_EQ(e.type, value->GetType()) << what;
        EXPECT_EQ(e.control, row->controlId) << what;
        EXPECT_TRUE(e.apply == row->apply) << what;
        EXPECT_EQ(e.mask, static_cast<unsigned>(row->phaseMask)) << what;
        EXPECT_EQ(0, row->enablingValue) << what;
        if (e.type == S) {
            if (e.text) {
                EXPECT_STREQ(e.text, static_cast<ValueString*>(value)->Get()) << what << " " << where;
            }
        } else {
            EXPECT_EQ(e.number, NumberOf(value)) << what << " " << where;
        }
        // A control row exists for every bound control.
        if (e.control) {
            EXPECT_NE(page->GetControlRow(e.control), nullptr) << what;
        }
    }
}

class PagesTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearOptionKeys();
        director.SetPlayerHandler(&handler);
    }
    RecordingHandler handler;
    TestFrame frame;
    Director director{&frame};
};

TEST_F(PagesTableTest, RowsKeysTypesDefaultsAndCallbacks)
{
    ASSERT_TRUE(director.BuildPages());
    CheckTables(director, "tables");
}

TEST_F(PagesTableTest, BuiltInLanguageDocumentGivesTheSameDefaults)
{
    const std::wstring file = TempFolder() + L"\\korean_builtin.xml";
    ASSERT_TRUE(ExtractResourceToFile(196, L"LANGUAGE", file.c_str()));
    MSXML2::IXMLDOMDocument2Ptr document(__uuidof(MSXML2::DOMDocument));
    document->Putasync(VARIANT_FALSE);
    ASSERT_EQ(VARIANT_TRUE, document->load(file.c_str()));
    Singleton<LanguageDocument>::Instance()->SetDocument(document);
    ASSERT_TRUE(director.BuildPages());
    CheckTables(director, "document");

    // The document does hold them: a changed attribute shows through.
    MSXML2::IXMLDOMNodePtr seek =
        document->selectSingleNode(L"//option/play/seektime/seektime/key/left_right[@type='spin']");
    ASSERT_TRUE(seek != nullptr);
    MSXML2::IXMLDOMElementPtr(seek)->setAttribute(L"default", _variant_t(L"7"));
    director.DeletePages();
    ASSERT_TRUE(director.BuildPages());
    EXPECT_EQ(7, static_cast<ValueInt*>(director.GetValue(10, 0))->Get());
    Singleton<LanguageDocument>::Instance()->SetDocument(nullptr);
    DeleteFileW(file.c_str());
}

TEST_F(PagesTableTest, OsdFontDefaultIsTheFirstInstalledFace)
{
    ASSERT_TRUE(director.BuildPages());
    const CString font = static_cast<ValueString*>(director.GetValue(3, 8))->Get();
    // Asked another way: the face a font of that name is really made with.
    auto installed = [](const wchar_t* face) {
        HDC dc = GetDC(nullptr);
        HFONT made = CreateFontW(12, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        HGDIOBJ old = SelectObject(dc, made);
        wchar_t got[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, got);
        SelectObject(dc, old);
        DeleteObject(made);
        ReleaseDC(nullptr, dc);
        return wcscmp(got, face) == 0;
    };
    const wchar_t* malgun = L"\uB9D1\uC740 \uACE0\uB515";
    const wchar_t* dotum = L"\uB3CB\uC6C0";
    const wchar_t* expected = installed(malgun) ? malgun : installed(dotum) ? dotum : L"Arial";
    EXPECT_STREQ(expected, font);
}

}  // namespace
