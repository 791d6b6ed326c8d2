#include "player/app/command_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/xqueue/xqueue.h"
#include "player/app/hand_over.h"

namespace {

struct ParseCase {
    std::vector<std::wstring> args;  // after the program name
    bool result;
    int kind;
    const wchar_t* argument;  // null: no text
    bool show;
    int mode;
};

// The raw command line after the program name, as the shell passes it.
std::wstring RawLine(const std::vector<std::wstring>& args)
{
    std::wstring raw;
    for (const auto& a : args)
        raw += (raw.empty() ? L"" : L" ") + a;
    return raw;
}

}  // namespace

TEST(CommandLine, TableOfArgumentVectors)
{
    const ParseCase cases[] = {
        {{}, false, kCommandNone, nullptr, true, 0},
        {{L"  \"C:\\a b.avi\"  "}, true, kCommandOpenFile, L"C:\\a b.avi", true, 0},
        {{L"/Embedding"}, true, kCommandOpenFile, L"/Embedding", true, 0},
        {{L"-lp", L"list.xpl"}, true, kCommandLoadPlayList, L"list.xpl", true, 0},
        {{L"--lp", L" \"list.xpl\" "}, true, kCommandLoadPlayList, L"list.xpl", true, 0},
        {{L"-opendvd"}, true, kCommandOpenDvd, L"", true, 0},
        {{L"-Embedding"}, true, kCommandEmbedding, L"", true, 0},
        {{L"-xyz", L"abc"}, true, kCommandNone, L"abc", true, 0},
        {{L"-lcx", L"a.xfg"}, true, kCommandLoadConfig, L"a.xfg", true, 0},  // the beginning decides
        {{L"-o", L"x"}, true, kCommandNone, L"x", true, 0},
        {{L"-of", L"C:\\clip.avi"}, true, kCommandOpenFile, L"C:\\clip.avi", true, 0},
        {{L"-openurl", L"http://127.0.0.1/a.asf"}, true, kCommandOpenUrl, L"http://127.0.0.1/a.asf", true, 0},
        {{L"-ds", L"vazsub://abc"}, true, kCommandSubtitleLink, L"vazsub://abc", true, 0},
        {{L"x-updateprocessy", L"more"}, true, kCommandAfterUpdate, nullptr, false, 0},
        {{L"-updateprocess"}, true, kCommandAfterUpdate, nullptr, false, 0},
        // The registration form: exactly three arguments after the program.
        {{L"/setup", L"/regsimple", L"/hide"}, true, kCommandRegister, nullptr, false, kRegisterSimple},
        {{L"/setup", L"/regclear", L"/show"}, true, kCommandRegister, nullptr, true, kRegisterClear},
        {{L"/setup", L"/REGNONE", L"/show"}, true, kCommandNone, L"/REGNONE", true, 0},  // "/reg" is case-sensitive
        {{L"/setup", L"/hide", L"/regnone"}, true, kCommandRegister, nullptr, false, kRegisterAll},  // mode last: empty
        {{L"/setup", L"/regall", L"/hide", L"x"}, true, kCommandNone, L"/regall", true, 0},          // one too many
        {{L"/setup", L"/regall", L"x"}, true, kCommandNone, L"/regall", true, 0},  // neither /show nor /hide
    };
    for (const ParseCase& c : cases) {
        std::vector<std::wstring> owned = {L"VazPlayer.exe"};
        owned.insert(owned.end(), c.args.begin(), c.args.end());
        std::vector<wchar_t*> argv;
        for (auto& a : owned)
            argv.push_back(a.data());
        const std::wstring raw = RawLine(c.args);
        CommandRecord record;
        SCOPED_TRACE(raw);
        EXPECT_EQ(c.result, ParseCommandLine(record, static_cast<int>(argv.size()), argv.data(), raw.c_str()));
        EXPECT_EQ(c.kind, record.m_kind);
        if (c.argument)
            EXPECT_STREQ(c.argument, record.GetArgument() ? record.GetArgument() : L"<null>");
        else
            EXPECT_EQ(nullptr, record.GetArgument());
        EXPECT_EQ(c.show, record.m_show);
        EXPECT_EQ(c.mode, record.m_mode);
    }
}

TEST(CommandLine, MatchWordSkipsOneDashAndKeepsTheKindOnAMiss)
{
    CommandRecord record;
    EXPECT_FALSE(record.MatchWord(nullptr));
    EXPECT_TRUE(record.MatchWord(L"-ls"));
    EXPECT_EQ(kCommandInstallSkin, record.m_kind);
    EXPECT_FALSE(record.MatchWord(L"--ls"));  // only one dash is skipped
    EXPECT_FALSE(record.MatchWord(L"LP"));
    EXPECT_EQ(kCommandInstallSkin, record.m_kind);
    EXPECT_TRUE(record.MatchWord(L"openwdm"));
    EXPECT_EQ(kCommandOpenWdm, record.m_kind);
}

// Every kind, an unknown one too, gives false without a view and leaves the
// record as it was (a second start may hand it on again).
TEST(CommandLine, ExecuteWithoutAViewDoesNothing)
{
    for (int kind = kCommandOpenFile; kind <= kCommandNone + 1; ++kind) {
        for (const wchar_t* argument : {static_cast<const wchar_t*>(nullptr), L"C:\\nothing.avi"}) {
            CommandRecord record;
            record.m_kind = kind;
            record.m_show = false;
            record.m_mode = kRegisterClear;
            record.SetArgument(argument);
            SCOPED_TRACE(testing::Message() << "kind " << kind << (argument ? " with" : " without") << " text");
            EXPECT_FALSE(record.Execute(nullptr));
            EXPECT_EQ(record.m_kind, kind);
            EXPECT_FALSE(record.m_show);
            EXPECT_EQ(record.m_mode, kRegisterClear);
            if (argument)
                EXPECT_STREQ(record.GetArgument(), argument);
            else
                EXPECT_EQ(record.GetArgument(), nullptr);
        }
    }
}

TEST(CommandRecordHandOver, RecordsTravelAsKindLengthAndTextAndBadBytesAreRefused)
{
    CommandRecord out;
    out.m_kind = kCommandOpenUrl;
    out.SetArgument(L"http://h/x");
    BYTE* raw = nullptr;
    const size_t size = out.Serialize(&raw);
    std::unique_ptr<BYTE[]> bytes(raw);
    ASSERT_EQ(size, 8u + 2 * 10);
    EXPECT_EQ(bytes[0], kCommandOpenUrl);
    EXPECT_EQ(bytes[4], 10);
    EXPECT_EQ(bytes[8], 'h');

    CommandRecord in;
    ASSERT_TRUE(in.Deserialize(bytes.get(), size));
    EXPECT_EQ(in.m_kind, kCommandOpenUrl);
    EXPECT_STREQ(in.GetArgument(), L"http://h/x");
    EXPECT_TRUE(in.m_show);

    // An empty text is 8 bytes; no text at all is nothing to hand over.
    CommandRecord embedding;
    embedding.m_kind = kCommandEmbedding;
    embedding.SetArgument(L"");
    EXPECT_EQ(embedding.Serialize(&raw), 8u);
    std::unique_ptr<BYTE[]> empty(raw);
    ASSERT_TRUE(in.Deserialize(empty.get(), 8));
    EXPECT_EQ(in.m_kind, kCommandEmbedding);
    EXPECT_STREQ(in.GetArgument(), L"");
    CommandRecord registration;
    registration.m_kind = kCommandRegister;
    EXPECT_EQ(registration.Serialize(&raw), 0u);
    EXPECT_EQ(raw, nullptr);

    // Short blocks and lengths beyond the block leave the record as it was.
    in.SetArgument(L"kept");
    EXPECT_FALSE(in.Deserialize(nullptr, 8));
    EXPECT_FALSE(in.Deserialize(bytes.get(), 7));
    EXPECT_FALSE(in.Deserialize(bytes.get(), size - 1));
    BYTE lying[8] = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_FALSE(in.Deserialize(lying, sizeof(lying)));
    EXPECT_STREQ(in.GetArgument(), L"kept");
}

TEST(CommandRecordHandOver, TheSingleInstanceRuleByItsTable)
{
    struct Case {
        bool many, existed, command;
        int kind;
        HandOverStep step;
    };
    const Case cases[] = {
        {false, false, true, kCommandOpenFile, HandOverStep::kRun},
        {false, true, false, kCommandNone, HandOverStep::kEnd},
        {false, true, true, kCommandOpenFile, HandOverStep::kForward},
        {false, true, true, kCommandEmbedding, HandOverStep::kForward},
        {true, true, false, kCommandNone, HandOverStep::kRun},
        {true, true, true, kCommandOpenFile, HandOverStep::kRun},
        {true, true, true, kCommandLoadPlayList, HandOverStep::kRun},
        {true, true, true, kCommandEmbedding, HandOverStep::kRun},
        {true, false, true, kCommandOpenDvd, HandOverStep::kForward},
        {true, true, true, kCommandOpenUrl, HandOverStep::kForward},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideHandOver(c.many, c.existed, c.command, c.kind), c.step)
            << c.many << c.existed << c.command << " kind " << c.kind;
}

TEST(CommandRecordHandOver, AWriterWithoutARunningPlayerOrWithAFullQueueStartsItself)
{
    const std::wstring name = L"vaz_handover_" + std::to_wstring(GetCurrentProcessId());
    CommandRecord record;
    record.m_kind = kCommandOpenFile;
    record.SetArgument(L"C:\\movie.avi");
    EXPECT_FALSE(ForwardRecord(record, name.c_str()));  // no queue

    // A queue without a window takes the record but nobody is told.
    CXQueue queue;
    ASSERT_EQ(queue.Create(name.c_str(), 2, 64), CXQueue::kOk);
    EXPECT_FALSE(ForwardRecord(record, name.c_str()));
    // A record the queue cannot hold runs here.
    record.SetArgument(std::wstring(100, L'x').c_str());
    EXPECT_FALSE(ForwardRecord(record, name.c_str()));
}

// The running player takes what a second start sends; the kinds none sends (any process
// of the logon can write the queue) and damaged records are refused.
TEST(CommandRecordHandOver, TheRunningPlayerTakesOnlyWhatASecondStartSends)
{
    const std::wstring name = L"vaz_handover_kinds_" + std::to_wstring(GetCurrentProcessId());
    CXQueue queue, writer;
    ASSERT_EQ(queue.Create(name.c_str(), 16, 256), CXQueue::kOk);
    ASSERT_EQ(writer.Open(name.c_str()), CXQueue::kOk);
    auto write = [&](int kind, const wchar_t* text) {
        CommandRecord record;
        record.m_kind = kind;
        record.SetArgument(text);
        BYTE* raw = nullptr;
        const size_t size = record.Serialize(&raw);
        ASSERT_GT(size, 0u);
        EXPECT_EQ(writer.Write(raw, DWORD(size), 100), CXQueue::kOk);
        delete[] raw;
    };
    const struct {
        int kind;
        bool taken;
    } cases[] = {{kCommandOpenFile, true},   {kCommandOpenUrl, true},      {kCommandEmbedding, true},
                 {kCommandRegister, false},  {kCommandAfterUpdate, false}, {kCommandNone, false},
                 {-1, false},                {0x7FFFFFFF, false}};
    for (const auto& c : cases) {
        write(c.kind, L"C:\\clip.avi");
        CommandRecord taken;
        EXPECT_EQ(TakeHandOverRecord(queue, taken), c.taken) << c.kind;
        if (c.taken) {
            EXPECT_EQ(taken.m_kind, c.kind);
            EXPECT_STREQ(taken.GetArgument(), L"C:\\clip.avi");
        }
    }
    // A length past the bytes, and an empty queue.
    const BYTE damaged[12] = {0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 'a', 0, 'b', 0};
    ASSERT_EQ(writer.Write(damaged, sizeof damaged, 100), CXQueue::kOk);
    CommandRecord taken;
    EXPECT_FALSE(TakeHandOverRecord(queue, taken));
    EXPECT_FALSE(TakeHandOverRecord(queue, taken));
}
