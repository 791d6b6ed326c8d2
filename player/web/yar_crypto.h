// The player's reversible query scrambler: text that is safe in a URL query and
// carries a check byte so that the receiver can tell a damaged value. It hides
// values from a casual look only; it is no protection.
#pragma once

#include <string>

class CYarCrypto {
public:
    // Takes the key from the configuration (OvMMPlayer::Web::GetScramblerKey).
    CYarCrypto();
    // A key of exactly kKeyLength characters; other lengths fall back to the configured key.
    explicit CYarCrypto(const std::string& key);
    virtual ~CYarCrypto() = default;

    static constexpr size_t kKeyLength = 20;

    // False for empty input; the output is then empty.
    bool Encode(std::string& out, const std::string& in) const;
    // False on malformed text or a wrong check byte; the output is then empty.
    // The output ends at the first zero byte.
    bool Decode(std::string& out, const std::string& in) const;

private:
    std::string key_;
};

// UTF-8 of the text, scrambled; empty on failure.
std::wstring YarEncrypt(const std::wstring& text);
// The unscrambled UTF-8 read back as text; empty on failure.
std::wstring YarDecrypt(const std::wstring& text);
