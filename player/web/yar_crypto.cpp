/*
 * Scrambles bytes with a 20-character key, writes them as letters, and undoes it. Encode keys each
 * byte, chains the bytes from the end, and puts a check byte in front that is also XORed over the
 * rest; Decode takes these steps backwards and compares the sum. YarEncrypt and YarDecrypt wrap
 * the two for wide text, going through UTF-8 and the configured key. A change to a step in one
 * direction needs its mirror in the other, and makes text scrambled earlier unreadable.
 */
#include "player/web/yar_crypto.h"

#include "framework/text/plain_text.h"
#include "platform/atl/atlconv.h"

#include "player/web/web_config.h"

namespace {

// Decimal digits and a-f go to two separate runs of letters, so the output
// holds no digit and nothing a query needs escaped.
constexpr char kDigitTo[] = "KLMNOPQRST";
constexpr char kHexLetterTo[] = "mnopqr";

char Substitute(char c)
{
    if (c >= '0' && c <= '9')
        return kDigitTo[c - '0'];
    if (c >= 'a' && c <= 'f')
        return kHexLetterTo[c - 'a'];
    return c;
}

// Characters outside both runs become one that never parses, so a plain
// digit in the text is not taken for a scrambled one.
char Restore(char c)
{
    if (c >= kDigitTo[0] && c <= kDigitTo[9])
        return static_cast<char>('0' + (c - kDigitTo[0]));
    if (c >= kHexLetterTo[0] && c <= kHexLetterTo[5])
        return static_cast<char>('a' + (c - kHexLetterTo[0]));
    return '?';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void AppendByte(std::string& out, unsigned char b)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += Substitute(kHex[b >> 4]);
    out += Substitute(kHex[b & 15]);
}

}  // namespace

CYarCrypto::CYarCrypto() : key_(OvMMPlayer::Web::GetScramblerKey()) {}

// Encode and Decode index key_ from 0 to 19 without a length check, so another length cannot be
// let in.
CYarCrypto::CYarCrypto(const std::string& key)
    : key_(key.size() == kKeyLength ? key : OvMMPlayer::Web::GetScramblerKey())
{}

bool CYarCrypto::Encode(std::string& out, const std::string& in) const
{
    out.clear();
    if (in.empty())
        return false;
    const size_t L = kKeyLength;
    std::string b = in;
    size_t f = 0, r = L - 1;
    int sum = 0;
    // Each byte is XORed with the key read forwards, and bytes at even positions also with the key
    // read backwards. The forward index wraps after 20 bytes, the backward one after 40.
    for (size_t j = 0; j < b.size(); ++j) {
        b[j] = static_cast<char>(b[j] ^ key_[f++]);
        if (j % 2 == 0) {
            b[j] = static_cast<char>(b[j] ^ key_[r]);
            r = r == 0 ? L - 1 : r - 1;
        }
        if (f == L)
            f = 0;
        sum += static_cast<signed char>(b[j]);
    }
    // Going from the end, each byte takes in all that follow: 74 20 becomes 54 20 in hex. Empty
    // input must have been refused by now, since size() - 1 would wrap.
    for (size_t k = b.size() - 1; k >= 1; --k)
        b[k - 1] = static_cast<char>(b[k - 1] ^ b[k]);
    const unsigned char check = static_cast<unsigned char>(sum & 0xff);
    out.reserve(2 * (b.size() + 1));
    AppendByte(out, check);
    for (char c : b)
        AppendByte(out, static_cast<unsigned char>(c ^ check));
    return true;
}

bool CYarCrypto::Decode(std::string& out, const std::string& in) const
{
    out.clear();
    std::string hex(in.size(), '\0');
    for (size_t i = 0; i < in.size(); ++i)
        hex[i] = Restore(in[i]);
    if (hex.size() < 2)
        return false;

    std::string bytes;
    bytes.reserve(hex.size() / 2 + 1);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexValue(hex[i]);
        if (hi < 0)
            return false;
        if (i + 1 == hex.size()) {  // a final single digit is a byte of its own
            bytes += static_cast<char>(hi);
            break;
        }
        int lo = HexValue(hex[i + 1]);
        if (lo < 0)
            return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    // Two digits give a check byte and no text: only "KK", whose check is 0, passes then, with
    // empty output.
    const unsigned char check = static_cast<unsigned char>(bytes[0]);
    std::string b = bytes.substr(1);
    for (char& c : b)
        c = static_cast<char>(c ^ check);
    // Runs forwards, so that b[k] is still in its chained form when it is taken out of b[k - 1]:
    // 54 20 gives back 74 20.
    for (size_t k = 1; k < b.size(); ++k)
        b[k - 1] = static_cast<char>(b[k - 1] ^ b[k]);

    const size_t L = kKeyLength;
    size_t f = 0, r = L - 1;
    int sum = 0;
    for (size_t m = 0; m < b.size(); ++m) {
        // Summed before the key is removed, because Encode sums after applying it.
        sum += static_cast<signed char>(b[m]);
        if (m % 2 == 0) {
            b[m] = static_cast<char>(b[m] ^ key_[r]);
            r = r == 0 ? L - 1 : r - 1;
        }
        b[m] = static_cast<char>(b[m] ^ key_[f++]);
        if (f == L)
            f = 0;
    }
    if (static_cast<unsigned char>(sum & 0xff) != check)
        return false;
    out = b.substr(0, b.find('\0'));
    return true;
}

std::wstring YarEncrypt(const std::wstring& text)
{
    std::string out;
    if (!CYarCrypto().Encode(out, ToUtf8(text)))
        return {};
    return FromUtf8(out);
}

std::wstring YarDecrypt(const std::wstring& text)
{
    // A non-ASCII character turns into bytes outside both letter runs, so Decode refuses it.
    std::string out;
    if (!CYarCrypto().Decode(out, ToUtf8(text)))
        return {};
    return FromUtf8(out);
}
