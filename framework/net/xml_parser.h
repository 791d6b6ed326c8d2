// A byte-driven recogniser of one XML-like element at a time (attributes, text
// and a closing tag, or an element closed by "/>"), without a document model.
// Only < > / space = " ' mean anything to it, so UTF-8 passes through untouched.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace KW::System::Net {

struct XMLElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;

    std::string GetAttribute(const std::string& key) const;               // empty when absent
    void AddAttribute(const std::string& key, const std::string& value);  // first value wins
    void Clear();
};

class XMLParser {
public:
    XMLParser(bool quoteAware, bool withText);
    virtual ~XMLParser() = default;

    // True when this byte completes an element, which then stays in GetElement() until Reset.
    bool Feed(char c);
    void Reset();
    // Attribute values and text then get the five entities and numeric
    // character references decoded (as UTF-8); off, they arrive as written.
    void SetDecodeEntities(bool decode) { decodeEntities_ = decode; }

    const XMLElement& GetElement() const { return element_; }
    // Bytes held for the unfinished element.
    std::size_t PendingLength() const { return name_.size() + attributes_.size() + text_.size(); }

private:
    enum State { kIdle, kName, kAttributes, kText, kClosing, kComplete };

    void FeedAttributes(char c);
    void CompleteElement();
    void SplitAttributes();

    int state_ = kIdle;
    std::string name_;
    std::string attributes_;
    std::string text_;
    char quote_ = 0;
    XMLElement element_;
    const bool quoteAware_;
    const bool withText_;
    bool decodeEntities_ = false;
};

// The entity and character references of an XML text decoded into UTF-8; an
// unknown or malformed reference stays as written.
std::string DecodeXmlEntities(const std::string& text);

// Splits a text at every occurrence of a separator of at most 15 characters.
class StringSplitter {
public:
    static constexpr std::size_t kMaxSeparator = 15;

    StringSplitter(const char* text, const char* separator);

    std::size_t GetCount() const { return pieces_.size(); }
    const std::string& operator[](std::size_t index) const { return pieces_[index]; }

private:
    std::vector<std::string> pieces_;
};

// Runs a parser over a buffer and appends copies of the elements whose names (ASCII
// case ignored) are among the "|"-separated names, stopping once as many elements
// as names were found. consumed, when given, receives the length up to the end of
// the last completed element. True when the list holds at least one element.
bool ParseXMLElements(std::vector<XMLElement>& list, const char* data, std::size_t length, bool quoteAware,
                      bool withText, const char* names, std::size_t* consumed);

}  // namespace KW::System::Net
