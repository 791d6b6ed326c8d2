/*
 * Wraps a SAX content handler in a COM object that hands each event, and the HRESULT it returns,
 * straight through to the target. One result is altered: E_NOTIMPL from the locator call becomes
 * S_OK, since a failing HRESULT makes the reader stop parsing. The wrapper holds a reference on
 * the target from construction until its own last Release, so the caller may drop its pointer to
 * the target in between.
 */
#include "platform/msxml/saxforward.h"

namespace {

class ForwardingHandler final : public ::ISAXContentHandler {
public:
    // The target must not be null here, because it is dereferenced at once; LocatorTolerantHandler
    // checks that beforehand.
    explicit ForwardingHandler(::ISAXContentHandler* target) : m_target(target) { m_target->AddRef(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        // Answers for the wrapper alone and does not ask the target, so other interfaces the
        // target has cannot be reached through this object.
        if (riid == IID_IUnknown || riid == __uuidof(::ISAXContentHandler)) {
            *ppv = static_cast<::ISAXContentHandler*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because m_refs no longer exists once the object has deleted
        // itself.
        LONG n = InterlockedDecrement(&m_refs);
        if (n == 0)
            delete this;
        return n;
    }

    HRESULT STDMETHODCALLTYPE putDocumentLocator(ISAXLocator* locator) override
    {
        HRESULT hr = m_target->putDocumentLocator(locator);
        // Other failures, such as E_FAIL, still reach the reader and end the parse.
        return hr == E_NOTIMPL ? S_OK : hr;
    }
    HRESULT STDMETHODCALLTYPE startDocument() override { return m_target->startDocument(); }
    HRESULT STDMETHODCALLTYPE endDocument() override { return m_target->endDocument(); }
    HRESULT STDMETHODCALLTYPE startPrefixMapping(const wchar_t* prefix, int cchPrefix, const wchar_t* uri,
                                                 int cchUri) override
    {
        return m_target->startPrefixMapping(prefix, cchPrefix, uri, cchUri);
    }
    HRESULT STDMETHODCALLTYPE endPrefixMapping(const wchar_t* prefix, int cchPrefix) override
    {
        return m_target->endPrefixMapping(prefix, cchPrefix);
    }
    HRESULT STDMETHODCALLTYPE startElement(const wchar_t* ns, int cchNs, const wchar_t* local, int cchLocal,
                                           const wchar_t* qname, int cchQName, ISAXAttributes* attrs) override
    {
        return m_target->startElement(ns, cchNs, local, cchLocal, qname, cchQName, attrs);
    }
    HRESULT STDMETHODCALLTYPE endElement(const wchar_t* ns, int cchNs, const wchar_t* local, int cchLocal,
                                         const wchar_t* qname, int cchQName) override
    {
        return m_target->endElement(ns, cchNs, local, cchLocal, qname, cchQName);
    }
    HRESULT STDMETHODCALLTYPE characters(const wchar_t* chars, int cch) override
    {
        return m_target->characters(chars, cch);
    }
    HRESULT STDMETHODCALLTYPE ignorableWhitespace(const wchar_t* chars, int cch) override
    {
        return m_target->ignorableWhitespace(chars, cch);
    }
    HRESULT STDMETHODCALLTYPE processingInstruction(const wchar_t* target, int cchTarget, const wchar_t* data,
                                                    int cchData) override
    {
        return m_target->processingInstruction(target, cchTarget, data, cchData);
    }
    HRESULT STDMETHODCALLTYPE skippedEntity(const wchar_t* name, int cch) override
    {
        return m_target->skippedEntity(name, cch);
    }

private:
    // Private, so the object cannot live on the stack or be deleted from outside; its lifetime
    // ends through Release.
    ~ForwardingHandler() { m_target->Release(); }

    // Starts at 1: that reference belongs to whoever called new.
    LONG m_refs = 1;
    ::ISAXContentHandler* m_target;
};

}  // namespace

namespace MSXML2 {

ISAXContentHandlerPtr LocatorTolerantHandler(::ISAXContentHandler* target)
{
    // _com_issue_error raises a _com_error, so a null target never gets as far as the constructor.
    if (!target)
        _com_issue_error(E_POINTER);
    // The false tells the smart pointer not to call AddRef: it takes over the reference the object
    // was born with. With true the count would be 2 and the wrapper, along with its hold on the
    // target, would leak.
    return ISAXContentHandlerPtr(
        static_cast<ISAXContentHandler*>(static_cast<::ISAXContentHandler*>(new ForwardingHandler(target))), false);
}

}  // namespace MSXML2
