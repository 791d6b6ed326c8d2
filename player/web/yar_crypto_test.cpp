/*
 * Checks the scrambler against fixed outputs, by round trips, with malformed and damaged text, and
 * with keys stored in the registry. Tests of exact letters pass kTestKey or store it first, while
 * the others that go through YarEncrypt and YarDecrypt hold for whatever key is configured. The
 * registry test deletes the whole web settings key of the current user, both before and after it
 * runs.
 */
#include "player/web/yar_crypto.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "player/web/web_config.h"

namespace {

// Twenty characters, exactly kKeyLength; another length would silently select the configured key.
const std::string kTestKey = "ABCDEFGHIJKLMNOPQRST";

std::string Enc(const std::string& in, const std::string& key = kTestKey)
{
    std::string out;
    EXPECT_TRUE(CYarCrypto(key).Encode(out, in));
    return out;
}

// Vectors worked out by hand from the scrambling steps, for the test key.
TEST(YarCrypto, EncodesToTheServicesWireForm)
{
    // In hex, a is 61, and XOR with 41 for A and 54 for T gives 74. That is the sum as well, so
    // the check byte is 74 and the text byte 74 XOR 74, or 00; 7400 maps to ROKK.
    EXPECT_EQ("ROKK", Enc("a"));
    EXPECT_EQ("oKnQonqoTKnS", Enc("hello"));
    // These 42 bytes take both key indexes past their wrap, at 20 and at 40 bytes.
    EXPECT_EQ("RTrMKprrQroKPPSnRQnPKSQMLMNnOnRLPNNMLpRoPKNLKoRTOnNQKnQpKoMQOmQOKrMPOnQpKSNMOmROKnNLOn",
              Enc("\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4 test 1234567890 abcdefghijklmnop"));
}

TEST(YarCrypto, TextsRoundTripAndStayQuerySafe)
{
    const std::wstring texts[] = {
        L"a",
        L"ab",
        L"user@example.org",
        L"\xAC00\xB098\xB2E4 \xD55C\xAE00",  // Korean
        std::wstring(257, L'x') + L"\xD55C",
        L"p&ss=wo rd?#%",
    };
    for (const auto& text : texts) {
        std::wstring scrambled = YarEncrypt(text);
        ASSERT_FALSE(scrambled.empty());
        for (wchar_t c : scrambled) {
            ASSERT_TRUE((c >= L'K' && c <= L'T') || (c >= L'm' && c <= L'r')) << int(c);
        }
        EXPECT_EQ(text, YarDecrypt(scrambled));
    }
}

TEST(YarCrypto, RejectedInputGivesFalseOrEmptyText)
{
    std::string out = "stale";
    EXPECT_FALSE(CYarCrypto(kTestKey).Encode(out, ""));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(YarEncrypt(L"").empty());

    // Each is refused for its form, too short or with a character outside the two runs, so the
    // configured key plays no part.
    const std::wstring bad[] = {L"", L"K", L"12", L"ROK1", L"RO KK", L"ROKA"};
    for (const auto& text : bad)
        EXPECT_TRUE(YarDecrypt(text).empty()) << text;
    out = "stale";
    EXPECT_FALSE(CYarCrypto(kTestKey).Decode(out, "ROKZ"));
    EXPECT_TRUE(out.empty());
}

// One check byte over a chained text: a change that flips two neighbouring
// bytes can keep the sum, so most changes, not all, are caught.
TEST(YarCrypto, ADamagedCharacterIsMostlyCaughtAndNeverGivesTheText)
{
    // 19 characters and the check byte make 40 letters, each with 15 wrong values: 600 changes, of
    // which more than 450 must be caught.
    const std::string good = Enc("some login id 12345");
    const std::string alphabet = "KLMNOPQRSTmnopqr";
    int changes = 0, caught = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        for (char c : alphabet) {
            if (c == good[i])
                continue;
            std::string damaged = good;
            damaged[i] = c;
            std::string out;
            ++changes;
            if (!CYarCrypto(kTestKey).Decode(out, damaged))
                ++caught;
            else
                EXPECT_NE("some login id 12345", out);  // a kept check byte still changes the text
        }
    }
    EXPECT_GT(caught * 4, changes * 3);
}

TEST(YarCrypto, DecodingStopsAtAZeroByte)
{
    std::string out;
    // The length is given because the string would otherwise end at the zero.
    ASSERT_TRUE(CYarCrypto(kTestKey).Decode(out, Enc(std::string("ab\0cd", 5))));
    EXPECT_EQ("ab", out);
    EXPECT_EQ(L"ab", YarDecrypt(YarEncrypt(std::wstring(L"ab\0cd", 5))));
}

class ScramblerKeySetting : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so no stored key reaches later tests.
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, OvMMPlayer::Web::WebSettingsKey().c_str()); }
    void Store(const wchar_t* key)
    {
        HKEY h;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, OvMMPlayer::Web::WebSettingsKey().c_str(), 0,
                                                 nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
        // REG_SZ data is counted in bytes with the closing zero: 42 for a 20-letter key.
        RegSetValueExW(h, OvMMPlayer::Web::kScramblerKeyValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(key),
                       DWORD((wcslen(key) + 1) * sizeof(wchar_t)));
        RegCloseKey(h);
    }
};

TEST_F(ScramblerKeySetting, ConfiguredKeyIsUsedAndAnUnusableOneFallsBack)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, OvMMPlayer::Web::WebSettingsKey().c_str());
    EXPECT_EQ(OvMMPlayer::Web::kDefaultScramblerKey, OvMMPlayer::Web::GetScramblerKey());
    std::string withDefault;
    ASSERT_TRUE(CYarCrypto().Encode(withDefault, "hello"));
    EXPECT_EQ(Enc("hello", OvMMPlayer::Web::kDefaultScramblerKey), withDefault);

    Store(L"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(kTestKey, OvMMPlayer::Web::GetScramblerKey());
    EXPECT_EQ(L"oKnQonqoTKnS", YarEncrypt(L"hello"));

    // Too short, one too long, and 20 characters of which the last is not ASCII.
    for (const wchar_t* unusable : {L"short", L"ABCDEFGHIJKLMNOPQRSTU", L"ABCDEFGHIJKLMNOPQRS\xD55C"}) {
        Store(unusable);
        EXPECT_EQ(OvMMPlayer::Web::kDefaultScramblerKey, OvMMPlayer::Web::GetScramblerKey()) << unusable;
    }
}

}  // namespace
