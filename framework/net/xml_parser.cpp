#include "framework/net/xml_parser.h"

#include <cstring>

namespace KW::System::Net {

std::string XMLElement::GetAttribute(const std::string& key) const
{
    auto it = attributes.find(key);
    return it == attributes.end() ? std::string() : it->second;
}

void XMLElement::AddAttribute(const std::string& key, const std::string& value)
{
    attributes.emplace(key, value);
}

void XMLElement::Clear()
{
    name.clear();
    text.clear();
    attributes.clear();
}

XMLParser::XMLParser(bool quoteAware, bool withText) : quoteAware_(quoteAware), withText_(withText) {}

void XMLParser::Reset()
{
    state_ = kIdle;
    quote_ = 0;
    name_.clear();
    attributes_.clear();
    text_.clear();
    element_.Clear();
}

bool XMLParser::Feed(char c)
{
    switch (state_) {
    case kIdle:
        if (c == '<')
            state_ = kName;
        break;
    case kName:
        if (c == '/')
            state_ = kClosing;
        else if (c == ' ' && !name_.empty())
            state_ = kAttributes;
        else if (c == '>')
            state_ = kText;
        else if (c != ' ')
            name_ += c;
        break;
    case kAttributes: FeedAttributes(c); break;
    case kText:
        if (c == '<')
            state_ = kClosing;
        else if (c == '>')
            state_ = kComplete;
        else
            text_ += c;
        break;
    case kClosing:
        if (c == '>')
            state_ = kComplete;
        break;
    default: break;
    }
    if (state_ != kComplete)
        return false;
    CompleteElement();
    return true;
}

void XMLParser::FeedAttributes(char c)
{
    const bool quoted = quoteAware_ && quote_ != 0;
    if (c == '>' && !quoted) {
        state_ = kText;
    } else if (c == '/' && !quoted) {
        state_ = kClosing;
    } else {
        if (quoteAware_ && (c == '"' || c == '\'')) {
            if (quote_ == 0)
                quote_ = c;
            else if (quote_ == c)
                quote_ = 0;
        }
        attributes_ += c;
    }
    // Without text the opening tag is the whole element.
    if (!withText_ && state_ == kText)
        state_ = kComplete;
}

void XMLParser::CompleteElement()
{
    element_.name = name_;
    element_.text = decodeEntities_ ? DecodeXmlEntities(text_) : text_;
    SplitAttributes();
    if (decodeEntities_)
        for (auto& attribute : element_.attributes)
            attribute.second = DecodeXmlEntities(attribute.second);
}

namespace {

void AppendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code of "#123" or "#x7B"; 0 when it is none a document may carry.
unsigned long CharacterReference(const std::string& body)
{
    if (body.size() < 2 || body[0] != '#')
        return 0;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::size_t first = hex ? 2 : 1;
    if (first >= body.size() || body.size() - first > 8)
        return 0;
    unsigned long code = 0;
    for (std::size_t i = first; i < body.size(); ++i) {
        const char c = body[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        code = code * (hex ? 16 : 10) + digit;
    }
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return code;
}

}  // namespace

std::string DecodeXmlEntities(const std::string& text)
{
    static const struct {
        const char* name;
        char value;
    } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t end = text[i] == '&' ? text.find(';', i + 1) : std::string::npos;
        if (end == std::string::npos || end - i > 12) {
            out += text[i];
            continue;
        }
        const std::string body = text.substr(i + 1, end - i - 1);
        bool known = false;
        for (const auto& named : kNamed)
            if (body == named.name) {
                out += named.value;
                known = true;
            }
        if (!known) {
            if (unsigned long code = CharacterReference(body)) {
                AppendUtf8(out, code);
                known = true;
            }
        }
        if (known)
            i = end;
        else
            out += text[i];
    }
    return out;
}

void XMLParser::SplitAttributes()
{
    int pair = 0;  // 0 before a key, 1 in the key, 2 after it, 3 in the value
    std::string key;
    std::string value;
    char quote = 0;
    auto emit = [&] {
        if (!key.empty())
            element_.AddAttribute(key, value);
        key.clear();
        value.clear();
        quote = 0;
        pair = 0;
    };
    for (char c : attributes_) {
        switch (pair) {
        case 0:
            if (c != ' ') {
                key += c;
                pair = 1;
            }
            break;
        case 1:
            if (c == '=')
                pair = 3;
            else if (c == ' ')
                pair = 2;
            else
                key += c;
            break;
        case 2:
            if (c == '=')
                pair = 3;
            break;
        default:
            if (quoteAware_) {
                if (quote == 0 && (c == '"' || c == '\''))
                    quote = c;
                else if (quote != 0 && c == quote)
                    emit();
                else if (quote != 0)
                    value += c;
            } else if (c == ' ') {
                if (!value.empty())
                    emit();
            } else if (c == '/' || c == '>') {
                emit();
            } else {
                value += c;
            }
            break;
        }
    }
    if (!key.empty())
        emit();
}

StringSplitter::StringSplitter(const char* text, const char* separator)
{
    if (!text || !*text)
        return;
    const std::string whole(text);
    const std::string sep(separator ? separator : "", 0,
                          separator ? std::min(std::strlen(separator), kMaxSeparator) : 0);
    if (sep.empty()) {
        pieces_.push_back(whole);
        return;
    }
    std::size_t start = 0;
    for (std::size_t at; (at = whole.find(sep, start)) != std::string::npos; start = at + sep.size())
        pieces_.push_back(whole.substr(start, at - start));
    pieces_.push_back(whole.substr(start));
}

namespace {

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

bool ParseXMLElements(std::vector<XMLElement>& list, const char* data, std::size_t length, bool quoteAware,
                      bool withText, const char* names, std::size_t* consumed)
{
    XMLParser parser(quoteAware, withText);
    const StringSplitter wanted(names, "|");
    std::size_t used = 0;
    std::size_t found = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (!parser.Feed(data[i]))
            continue;
        used = i + 1;
        for (std::size_t n = 0; n < wanted.GetCount(); ++n) {
            if (EqualsIgnoringAsciiCase(parser.GetElement().name, wanted[n])) {
                list.push_back(parser.GetElement());
                ++found;
                break;
            }
        }
        parser.Reset();
        if (found >= wanted.GetCount())
            break;
    }
    if (consumed)
        *consumed = used;
    return !list.empty();
}

}  // namespace KW::System::Net
