// Result codes through the message box's registration point, with the texts
// of the built-in language document.
#include "player/app/result_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/language/language_document.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"
#include "platform/msxml/msxml2ptr.h"
#include "player/dialogs/settings/message_box.h"

namespace {

// One recorded call of the message box handler. The defaulted comparison lets a whole vector of
// boxes be matched in one EXPECT_EQ.
struct Box {
    int kind;
    std::wstring caption;
    std::wstring message;
    bool operator==(const Box&) const = default;
};

class ResultMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        CComPtr<IXMLDOMDocument> document;
        ASSERT_HRESULT_SUCCEEDED(document.CoCreateInstance(__uuidof(MSXML2::DOMDocument)));
        // The load must be finished when load() returns, because its outcome is checked right
        // after.
        document->put_async(VARIANT_FALSE);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        document->load(CComVariant(GetProgramFilePath(L"lang\\korean.xml").c_str()), &loaded);
        ASSERT_EQ(loaded, VARIANT_TRUE);
        Singleton<LanguageText>::Instance()->SetDocument(document);
        // The handler captures this fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        SetMessageBoxHandler([this](int kind, const wchar_t* caption, const wchar_t* message) {
            boxes.push_back({kind, caption, message});
            // Read at the time of the call, so a test can change the answer after the handler is
            // set.
            return answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        // The document may already be gone: one test releases it itself, and TearDown also runs
        // when an assertion in SetUp fails before it is set.
        if (Singleton<LanguageText>::Instance()->HasDocument())
            Singleton<LanguageText>::Instance()->ReleaseLanguageDocument();
    }
    // The boxes one code shows and its answer.
    std::vector<Box> Show(int code, const wchar_t* text, int* result)
    {
        // Boxes of an earlier call must not count for this one.
        boxes.clear();
        *result = ShowResultMessage(code, text);
        return boxes;
    }

    std::vector<Box> boxes;
    int answer = IDOK;
};

}  // namespace

TEST_F(ResultMessages, EachClassShowsItsTableWithItsTitleKindAndAnswer)
{
    // A box with an empty message, as opposed to an empty list in the table, which means that no
    // box appears.
    const std::wstring none;
    // The code is unsigned so that values from 0x80000000 up fit the braces without narrowing; the
    // call casts them to int. Result is separate from answer because a case without a box ignores
    // the user's choice: 0x71000001 with IDCANCEL still gives 1, not kResultCancelled.
    const struct {
        unsigned code;
        const wchar_t* text;
        int answer;  // what the user chooses
        std::vector<Box> shown;
        int result;
    } cases[] = {
        {0x80000000, L"caught: disk full", IDOK, {{0, L"오류", L"caught: disk full"}}, 1},
        {0x80000006, nullptr, IDOK,
         {{0, L"오류", L"기본 스킨 데이터가 유효하지 않아,\r\n더이상 실행을 진행 할 수 없습니다.\r\n재설치 하시기 바랍니다."}}, 1},
        // A negative code without a row is shown all the same, with an empty message.
        {0x80001234, nullptr, IDOK, {{0, L"오류", none}}, 1},
        {0x70000002, nullptr, IDOK, {{1, L"실패", L"선택된 동작이 없습니다."}}, 1},
        {0x70000004, L"own text", IDOK, {{1, L"실패", L"own text"}}, 1},
        {0x70001234, nullptr, IDOK, {}, 1},
        // The failure bits are tested before the confirmation bit.
        {0x71000001, nullptr, IDCANCEL, {}, 1},
        {2, nullptr, IDOK, {{0, L"확인", L"최신버전으로 업데이트가 필요하지 않습니다."}}, 1},
        {0x1234, nullptr, IDOK, {}, 1},
        {0x01000001, nullptr, IDOK, {{2, L"사용자 확인", L"삭제 하시겠습니까?"}}, kResultConfirmed},
        {0x01000001, nullptr, IDCANCEL, {{2, L"사용자 확인", L"삭제 하시겠습니까?"}}, kResultCancelled},
        {0x01000006, nullptr, IDOK,
         {{2, L"사용자 확인", L"스킨데이터가 유효하지 않습니다.\r\n기본스킨을 로드하시겠습니까?"}}, kResultConfirmed},
        // A node the document lacks leaves the message empty; the box still shows.
        {0x01000002, nullptr, IDOK, {{2, L"사용자 확인", none}}, kResultConfirmed},
        {0x01001234, nullptr, IDOK, {}, kResultCancelled},
    };
    for (const auto& c : cases) {
        answer = c.answer;
        int result = 0;
        // The code is printed in hex on failure, since all the cases share this line.
        EXPECT_EQ(Show(static_cast<int>(c.code), c.text, &result), c.shown) << std::hex << c.code;
        EXPECT_EQ(result, c.result) << std::hex << c.code;
    }
}

TEST_F(ResultMessages, WithoutALanguageDocumentKnownCodesShowEmptyTexts)
{
    // SetUp has already set a document, so it is released here while the handler stays. The kind,
    // 1, then still follows from the code, but the caption is empty as well as the message.
    Singleton<LanguageText>::Instance()->ReleaseLanguageDocument();
    int result = 0;
    EXPECT_EQ(Show(0x70000002, nullptr, &result), (std::vector<Box>{{1, L"", L""}}));
    EXPECT_EQ(result, 1);
}
