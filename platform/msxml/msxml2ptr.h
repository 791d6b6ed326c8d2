// Typed smart pointers over the MSXML interfaces of msxml2.h, in the form a
// type-library import generates: MSXML2::IXMLDOMDocument2Ptr and friends
// (_com_ptr_t), whose methods raise _com_error on failure. Properties are
// GetX()/PutX()/PutRefX(); methods keep their names and return the value or
// a smart pointer; the raw forms of the interface stay callable with their
// out-parameters. Results that are not failures (S_FALSE of a load that did
// not succeed, of a selection that found nothing, of a missing attribute)
// do not raise: they return false, an empty pointer or a VT_NULL variant.
//
// Coclasses for __uuidof and CreateInstance: DOMDocument (version
// independent), DOMDocument30, DOMDocument60, FreeThreadedDOMDocument(30/60),
// MXXMLWriter(30/60), SAXXMLReader(30/60). The version-independent and 3.0
// documents select with XSL patterns until told
// setProperty("SelectionLanguage", "XPath").
#pragma once

#include <comdef.h>
#include <msxml2.h>

// msxml2.h maps these names to a coclass and CLSID it does not define.
#undef DOMDocument
#undef CLSID_DOMDocument

// Interface identifiers for __uuidof (mingw-w64's msxml2.h carries none).
__CRT_UUID_DECL(IXMLDOMNode, 0x2933bf80, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMDocument, 0x2933bf81, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMNodeList, 0x2933bf82, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMNamedNodeMap, 0x2933bf83, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMAttribute, 0x2933bf85, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMElement, 0x2933bf86, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMText, 0x2933bf87, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMComment, 0x2933bf88, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMProcessingInstruction, 0x2933bf89, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e,
                0x60)
__CRT_UUID_DECL(IXMLDOMDocument2, 0x2933bf95, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMParseError, 0x3efaa426, 0x272f, 0x11d2, 0x83, 0x6f, 0x00, 0x00, 0xf8, 0x7a, 0x77, 0x82)
__CRT_UUID_DECL(IMXWriter, 0x4d7ff4ba, 0x1565, 0x4ea8, 0x94, 0xe1, 0x6e, 0x72, 0x4a, 0x46, 0xf9, 0x8d)
__CRT_UUID_DECL(ISAXXMLReader, 0xa4f96ed0, 0xf829, 0x476e, 0x81, 0xc0, 0xcd, 0xc7, 0xbd, 0x2a, 0x08, 0x02)
__CRT_UUID_DECL(ISAXContentHandler, 0x1545cdfa, 0x9e4e, 0x4497, 0xa8, 0xa4, 0x2b, 0xf7, 0xd0, 0x11, 0x2c, 0x44)
__CRT_UUID_DECL(ISAXErrorHandler, 0xa60511c4, 0xccf5, 0x479e, 0x98, 0xa3, 0xdc, 0x8d, 0xc5, 0x45, 0xb7, 0xd0)
__CRT_UUID_DECL(ISAXLexicalHandler, 0x7f85d5f5, 0x47a8, 0x4497, 0xbd, 0xa5, 0x84, 0xba, 0x04, 0x81, 0x9e, 0xa6)

namespace MSXML2 {

using ::DOMNodeType;

// Inside this namespace the plain name means the wrapper and the name with a leading :: means the
// raw interface. The wrappers return smart pointers to one another, so all of them must be
// declared before the typedefs and before the first method body.
struct IXMLDOMNode;
struct IXMLDOMDocument;
struct IXMLDOMDocument2;
struct IXMLDOMElement;
struct IXMLDOMAttribute;
struct IXMLDOMText;
struct IXMLDOMComment;
struct IXMLDOMProcessingInstruction;
struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;
struct IXMLDOMParseError;
struct IMXWriter;
struct ISAXXMLReader;
struct ISAXContentHandler;
struct ISAXErrorHandler;
struct ISAXLexicalHandler;

// Each typedef pairs a wrapper type with the identifier of the raw interface. QueryInterface
// therefore asks the object for the raw interface, and the pointer it returns is then used as the
// wrapper. This works only while a wrapper adds no data members and no virtual functions, so that
// its layout stays that of the raw interface.
_COM_SMARTPTR_TYPEDEF(IXMLDOMNode, __uuidof(::IXMLDOMNode));
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocument, __uuidof(::IXMLDOMDocument));
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocument2, __uuidof(::IXMLDOMDocument2));
_COM_SMARTPTR_TYPEDEF(IXMLDOMElement, __uuidof(::IXMLDOMElement));
_COM_SMARTPTR_TYPEDEF(IXMLDOMAttribute, __uuidof(::IXMLDOMAttribute));
_COM_SMARTPTR_TYPEDEF(IXMLDOMText, __uuidof(::IXMLDOMText));
_COM_SMARTPTR_TYPEDEF(IXMLDOMComment, __uuidof(::IXMLDOMComment));
_COM_SMARTPTR_TYPEDEF(IXMLDOMProcessingInstruction, __uuidof(::IXMLDOMProcessingInstruction));
_COM_SMARTPTR_TYPEDEF(IXMLDOMNodeList, __uuidof(::IXMLDOMNodeList));
_COM_SMARTPTR_TYPEDEF(IXMLDOMNamedNodeMap, __uuidof(::IXMLDOMNamedNodeMap));
_COM_SMARTPTR_TYPEDEF(IXMLDOMParseError, __uuidof(::IXMLDOMParseError));
_COM_SMARTPTR_TYPEDEF(IMXWriter, __uuidof(::IMXWriter));
_COM_SMARTPTR_TYPEDEF(ISAXXMLReader, __uuidof(::ISAXXMLReader));
_COM_SMARTPTR_TYPEDEF(ISAXContentHandler, __uuidof(::ISAXContentHandler));
_COM_SMARTPTR_TYPEDEF(ISAXErrorHandler, __uuidof(::ISAXErrorHandler));
_COM_SMARTPTR_TYPEDEF(ISAXLexicalHandler, __uuidof(::ISAXLexicalHandler));

namespace vaz_detail {

// Raises hr (with the object's error information) when it is a failure.
void Check(HRESULT hr, IUnknown* self, const IID& iid);

// The getters hand over a BSTR that the caller must free. Passing false attaches it without a
// copy, so the _bstr_t frees it; with true the received string would leak. A null BSTR gives a
// _bstr_t whose wchar_t pointer is null, which matters to code that passes it on to string
// functions.
inline _bstr_t Str(BSTR b)
{
    return _bstr_t(b, false);
}
// Passing false moves the contents into the _variant_t and leaves v as VT_EMPTY, which is why v is
// a non-const reference. The _variant_t then clears whatever string or interface it holds.
inline _variant_t Var(VARIANT& v)
{
    return _variant_t(v, false);
}
// Takes over a reference handed out by a raw method.
template <typename P, typename R>
P Own(R* raw)
{
    // The cast goes down from the raw interface to the wrapper, although the object was never
    // built as one; it relies on the wrapper adding only non-virtual methods. Passing false skips
    // AddRef, because the raw method has already counted the reference that the smart pointer will
    // release. A null raw gives an empty pointer.
    return P(static_cast<typename P::Interface*>(raw), false);
}

// Members of IXMLDOMNode, for every node interface.
template <typename Raw>
struct NodeWrap : Raw {
    using Raw::appendChild;
    using Raw::cloneNode;
    using Raw::hasChildNodes;
    using Raw::insertBefore;
    using Raw::removeChild;
    using Raw::replaceChild;
    using Raw::selectNodes;
    using Raw::selectSingleNode;

    // The string, variant and object getters below share this pattern: a neutral out-value, the
    // raw call inside Check, then a helper that takes ownership of the result. Check throws before
    // the last step, so after a failure the out-value is never adopted.
    _bstr_t GetnodeName()
    {
        BSTR v = nullptr;
        Check(this->get_nodeName(&v), this, I());
        return Str(v);
    }
    _variant_t GetnodeValue()
    {
        VARIANT v;
        // A VARIANT has no constructor. Without VariantInit, a getter that succeeds without
        // writing would leave a random type tag, and the _variant_t would later try to clear it.
        VariantInit(&v);
        Check(this->get_nodeValue(&v), this, I());
        return Var(v);
    }
    // The raw method takes a VARIANT by value, so it gets a bitwise copy of v. The caller's
    // _variant_t still owns the contents and frees them.
    void PutnodeValue(const _variant_t& v) { Check(this->put_nodeValue(v), this, I()); }
    DOMNodeType GetnodeType()
    {
        DOMNodeType t = NODE_INVALID;
        Check(this->get_nodeType(&t), this, I());
        return t;
    }
    // These five getters have the same raw signature, so each passes its member pointer to Node_.
    // Where there is no such node, as with the next sibling of a last child, the result is an
    // empty pointer; using -> on that raises E_POINTER.
    IXMLDOMNodePtr GetparentNode() { return Node_(&Raw::get_parentNode); }
    IXMLDOMNodePtr GetfirstChild() { return Node_(&Raw::get_firstChild); }
    IXMLDOMNodePtr GetlastChild() { return Node_(&Raw::get_lastChild); }
    IXMLDOMNodePtr GetpreviousSibling() { return Node_(&Raw::get_previousSibling); }
    IXMLDOMNodePtr GetnextSibling() { return Node_(&Raw::get_nextSibling); }
    IXMLDOMNodeListPtr GetchildNodes()
    {
        ::IXMLDOMNodeList* l = nullptr;
        Check(this->get_childNodes(&l), this, I());
        return Own<IXMLDOMNodeListPtr>(l);
    }
    // Empty for node kinds that cannot carry attributes, such as text, so test the result before
    // calling through it when the node may not be an element.
    IXMLDOMNamedNodeMapPtr Getattributes()
    {
        ::IXMLDOMNamedNodeMap* m = nullptr;
        Check(this->get_attributes(&m), this, I());
        return Own<IXMLDOMNamedNodeMapPtr>(m);
    }
    // Empty when called on a document node itself, since a document has no owner.
    IXMLDOMDocumentPtr GetownerDocument()
    {
        ::IXMLDOMDocument* d = nullptr;
        Check(this->get_ownerDocument(&d), this, I());
        return Own<IXMLDOMDocumentPtr>(d);
    }
    // The wrapper has the name of the raw method, which would hide the raw overload; the
    // using-declarations at the top of the struct keep both callable. The two differ by the
    // trailing out-parameter, so the argument count picks one. A null refChild puts newChild after
    // the last child.
    IXMLDOMNodePtr insertBefore(::IXMLDOMNode* newChild, const _variant_t& refChild)
    {
        ::IXMLDOMNode* n = nullptr;
        Check(N_()->insertBefore(newChild, refChild, &n), this, I());
        return Own<IXMLDOMNodePtr>(n);
    }
    // Returns oldChild, which is now out of the tree but stays alive as long as the returned
    // pointer or another reference holds it.
    IXMLDOMNodePtr replaceChild(::IXMLDOMNode* newChild, ::IXMLDOMNode* oldChild)
    {
        ::IXMLDOMNode* n = nullptr;
        Check(N_()->replaceChild(newChild, oldChild, &n), this, I());
        return Own<IXMLDOMNodePtr>(n);
    }
    // Returns the detached child, so it can be inserted elsewhere. A node that is not a child of
    // this one is a failure and raises.
    IXMLDOMNodePtr removeChild(::IXMLDOMNode* child)
    {
        ::IXMLDOMNode* n = nullptr;
        Check(N_()->removeChild(child, &n), this, I());
        return Own<IXMLDOMNodePtr>(n);
    }
    // Returns the node that was added. A child that already sits in the tree is moved, not copied.
    IXMLDOMNodePtr appendChild(::IXMLDOMNode* child)
    {
        ::IXMLDOMNode* n = nullptr;
        Check(N_()->appendChild(child, &n), this, I());
        return Own<IXMLDOMNodePtr>(n);
    }
    // The answer comes from the out-value, not from the HRESULT, as S_FALSE also passes Check.
    // VARIANT_TRUE is -1, so compare with VARIANT_FALSE or VARIANT_TRUE and not with 1.
    VARIANT_BOOL hasChildNodes()
    {
        VARIANT_BOOL b = VARIANT_FALSE;
        Check(N_()->hasChildNodes(&b), this, I());
        return b;
    }
    // VARIANT_TRUE copies the whole subtree, VARIANT_FALSE only the node itself. The clone has no
    // parent until it is inserted.
    IXMLDOMNodePtr cloneNode(VARIANT_BOOL deep)
    {
        ::IXMLDOMNode* n = nullptr;
        Check(N_()->cloneNode(deep, &n), this, I());
        return Own<IXMLDOMNodePtr>(n);
    }
    // Joins the text of the node and its descendants, so on an element with several children their
    // texts run together.
    _bstr_t Gettext()
    {
        BSTR v = nullptr;
        Check(this->get_text(&v), this, I());
        return Str(v);
    }
    // On an element this replaces the existing children with a single text node; child elements
    // are lost.
    void Puttext(const _bstr_t& text) { Check(this->put_text(text), this, I()); }
    // Markup of this node and its subtree. MSXML may put line breaks between elements, so
    // comparing the text exactly needs them removed first.
    _bstr_t Getxml()
    {
        BSTR v = nullptr;
        Check(this->get_xml(&v), this, I());
        return Str(v);
    }
    // When nothing matches the list is empty but not null, so Getlength can be called on the
    // result directly. A malformed query is a failure and raises. How the query is read depends on
    // the document's SelectionLanguage at the time of the call.
    IXMLDOMNodeListPtr selectNodes(const _bstr_t& query)
    {
        ::IXMLDOMNodeList* l = nullptr;
        Check(N_()->selectNodes(query, &l), this, I());
        return Own<IXMLDOMNodeListPtr>(l);
    }
    // An empty pointer when nothing matches.
    IXMLDOMNodePtr selectSingleNode(const _bstr_t& query)
    {
        ::IXMLDOMNode* n = nullptr;
        Check(N_()->selectSingleNode(query, &n), this, I());
        return Own<IXMLDOMNodePtr>(n);
    }

protected:
    // Check uses this identifier to ask the object for error information. It names IXMLDOMNode
    // even when Raw is a derived interface, because the methods of this struct belong to
    // IXMLDOMNode.
    static const IID& I() { return __uuidof(::IXMLDOMNode); }
    // Calls through the interface pointer so they stay virtual.
    ::IXMLDOMNode* N_() { return this; }

private:
    // Calling a virtual function through a member pointer still dispatches through the object's
    // vtable. The calling convention is part of the pointer's type, so it must match the one in
    // the interface declaration.
    IXMLDOMNodePtr Node_(HRESULT (STDMETHODCALLTYPE Raw::*get)(::IXMLDOMNode**))
    {
        ::IXMLDOMNode* n = nullptr;
        Check((this->*get)(&n), this, I());
        return Own<IXMLDOMNodePtr>(n);
    }
};

// Base is a NodeWrap over an interface derived from IXMLDOMElement. Stacking templates, instead of
// inheriting from several wrappers, keeps one chain of bases with a single interface pointer,
// which the casts in Own depend on.
template <typename Base>
struct ElementWrap : Base {
    using Base::getAttribute;
    using Base::getAttributeNode;
    using Base::getElementsByTagName;

    _bstr_t GettagName()
    {
        BSTR v = nullptr;
        Check(this->get_tagName(&v), this, E());
        return Str(v);
    }
    // VT_NULL when the element has no such attribute.
    _variant_t getAttribute(const _bstr_t& name)
    {
        VARIANT v;
        VariantInit(&v);
        // The cast leaves only the raw overload visible, so the call cannot resolve to the wrapper
        // again.
        Check(static_cast<::IXMLDOMElement*>(this)->getAttribute(name, &v), this, E());
        return Var(v);
    }
    // The raw method takes the same number of arguments, so there is no using-declaration for it:
    // this one hides it and adds the conversions and the check. The value is stored as text; a
    // VT_UI1 of 200 becomes "200". An existing attribute of that name is overwritten.
    HRESULT setAttribute(const _bstr_t& name, const _variant_t& value)
    {
        // Without the cast this would call the wrapper itself and recurse without end.
        HRESULT hr = static_cast<::IXMLDOMElement*>(this)->setAttribute(name, value);
        Check(hr, this, E());
        return hr;
    }
    // The HRESULT that comes back is a success code, as failures have been raised; it lets a
    // caller tell S_OK from S_FALSE.
    HRESULT removeAttribute(const _bstr_t& name)
    {
        HRESULT hr = static_cast<::IXMLDOMElement*>(this)->removeAttribute(name);
        Check(hr, this, E());
        return hr;
    }
    // Empty when the element has no attribute of that name, where getAttribute gives VT_NULL.
    IXMLDOMAttributePtr getAttributeNode(const _bstr_t& name)
    {
        ::IXMLDOMAttribute* a = nullptr;
        Check(static_cast<::IXMLDOMElement*>(this)->getAttributeNode(name, &a), this, E());
        return Own<IXMLDOMAttributePtr>(a);
    }
    // Searches descendants at any depth, not just children; "*" matches every element.
    IXMLDOMNodeListPtr getElementsByTagName(const _bstr_t& name)
    {
        ::IXMLDOMNodeList* l = nullptr;
        Check(static_cast<::IXMLDOMElement*>(this)->getElementsByTagName(name, &l), this, E());
        return Own<IXMLDOMNodeListPtr>(l);
    }

private:
    static const IID& E() { return __uuidof(::IXMLDOMElement); }
};

// Base must lead to ::IXMLDOMDocument, either directly or through ::IXMLDOMDocument2, because the
// methods cast to it. The same template therefore serves both document wrappers.
template <typename Base>
struct DocumentWrap : Base {
    using Base::createAttribute;
    using Base::createComment;
    using Base::createElement;
    using Base::createNode;
    using Base::createProcessingInstruction;
    using Base::createTextNode;
    using Base::getElementsByTagName;
    using Base::load;
    using Base::loadXML;

    // Empty while the document has no root, as in a new document or after a load that failed.
    IXMLDOMElementPtr GetdocumentElement()
    {
        ::IXMLDOMElement* e = nullptr;
        Check(this->get_documentElement(&e), this, D());
        return Own<IXMLDOMElementPtr>(e);
    }
    // Sets the root element, replacing one that is already there.
    void PutRefdocumentElement(::IXMLDOMElement* e) { Check(this->putref_documentElement(e), this, D()); }
    // Like the other create methods, this makes a node that belongs to the document but is not yet
    // part of the tree; it shows up only after appendChild, insertBefore or similar.
    IXMLDOMElementPtr createElement(const _bstr_t& tagName)
    {
        ::IXMLDOMElement* e = nullptr;
        Check(static_cast<::IXMLDOMDocument*>(this)->createElement(tagName, &e), this, D());
        return Own<IXMLDOMElementPtr>(e);
    }
    IXMLDOMTextPtr createTextNode(const _bstr_t& data)
    {
        ::IXMLDOMText* t = nullptr;
        Check(static_cast<::IXMLDOMDocument*>(this)->createTextNode(data, &t), this, D());
        return Own<IXMLDOMTextPtr>(t);
    }
    IXMLDOMCommentPtr createComment(const _bstr_t& data)
    {
        ::IXMLDOMComment* c = nullptr;
        Check(static_cast<::IXMLDOMDocument*>(this)->createComment(data, &c), this, D());
        return Own<IXMLDOMCommentPtr>(c);
    }
    IXMLDOMProcessingInstructionPtr createProcessingInstruction(const _bstr_t& target, const _bstr_t& data)
    {
        ::IXMLDOMProcessingInstruction* p = nullptr;
        Check(static_cast<::IXMLDOMDocument*>(this)->createProcessingInstruction(target, data, &p), this, D());
        return Own<IXMLDOMProcessingInstructionPtr>(p);
    }
    IXMLDOMAttributePtr createAttribute(const _bstr_t& name)
    {
        ::IXMLDOMAttribute* a = nullptr;
        Check(static_cast<::IXMLDOMDocument*>(this)->createAttribute(name, &a), this, D());
        return Own<IXMLDOMAttributePtr>(a);
    }
    // The type is a node type number such as NODE_ELEMENT or its name as a string. This is the one
    // create method here that takes a namespace, which cannot be given to an element by setting an
    // xmlns attribute later.
    IXMLDOMNodePtr createNode(const _variant_t& type, const _bstr_t& name, const _bstr_t& namespaceURI)
    {
        ::IXMLDOMNode* n = nullptr;
        Check(static_cast<::IXMLDOMDocument*>(this)->createNode(type, name, namespaceURI, &n), this, D());
        return Own<IXMLDOMNodePtr>(n);
    }
    IXMLDOMNodeListPtr getElementsByTagName(const _bstr_t& name)
    {
        ::IXMLDOMNodeList* l = nullptr;
        Check(static_cast<::IXMLDOMDocument*>(this)->getElementsByTagName(name, &l), this, D());
        return Own<IXMLDOMNodeListPtr>(l);
    }
    // VARIANT_FALSE when the source is missing or not well-formed.
    VARIANT_BOOL load(const _variant_t& source)
    {
        // Stays false unless the raw call says otherwise. GetparseError then holds the cause. With
        // async left on, load can return before parsing has finished, so callers that read the
        // tree straight away call Putasync(VARIANT_FALSE) first.
        VARIANT_BOOL ok = VARIANT_FALSE;
        Check(static_cast<::IXMLDOMDocument*>(this)->load(source, &ok), this, D());
        return ok;
    }
    // Takes the markup itself, not a path. Text that is not well-formed gives VARIANT_FALSE
    // without raising, as in load, so the return value has to be looked at.
    VARIANT_BOOL loadXML(const _bstr_t& xml)
    {
        VARIANT_BOOL ok = VARIANT_FALSE;
        Check(static_cast<::IXMLDOMDocument*>(this)->loadXML(xml, &ok), this, D());
        return ok;
    }
    // The destination is a variant because MSXML accepts a file name, a stream or another
    // document. An unwritable target raises.
    HRESULT save(const _variant_t& destination)
    {
        HRESULT hr = static_cast<::IXMLDOMDocument*>(this)->save(destination);
        Check(hr, this, D());
        return hr;
    }
    // Async, validateOnParse, preserveWhiteSpace and resolveExternals steer parsing, so set them
    // before load or loadXML; changing them afterwards does not reparse the document.
    VARIANT_BOOL Getasync() { return Bool_(&Base::get_async); }
    void Putasync(VARIANT_BOOL b) { Check(this->put_async(b), this, D()); }
    VARIANT_BOOL GetvalidateOnParse() { return Bool_(&Base::get_validateOnParse); }
    void PutvalidateOnParse(VARIANT_BOOL b) { Check(this->put_validateOnParse(b), this, D()); }
    VARIANT_BOOL GetpreserveWhiteSpace() { return Bool_(&Base::get_preserveWhiteSpace); }
    void PutpreserveWhiteSpace(VARIANT_BOOL b) { Check(this->put_preserveWhiteSpace(b), this, D()); }
    VARIANT_BOOL GetresolveExternals() { return Bool_(&Base::get_resolveExternals); }
    void PutresolveExternals(VARIANT_BOOL b) { Check(this->put_resolveExternals(b), this, D()); }
    // Describes the latest load. The object is there after a successful load too, with an error
    // code of 0, so test the code and not the pointer.
    IXMLDOMParseErrorPtr GetparseError()
    {
        ::IXMLDOMParseError* e = nullptr;
        Check(this->get_parseError(&e), this, D());
        return Own<IXMLDOMParseErrorPtr>(e);
    }

private:
    static const IID& D() { return __uuidof(::IXMLDOMDocument); }
    // The parameter names ::IXMLDOMDocument and not Base, because &Base::get_async has the type of
    // the class that declares the method. That keeps it matching when Base wraps
    // ::IXMLDOMDocument2.
    VARIANT_BOOL Bool_(HRESULT (STDMETHODCALLTYPE ::IXMLDOMDocument::*get)(VARIANT_BOOL*))
    {
        VARIANT_BOOL b = VARIANT_FALSE;
        Check((this->*get)(&b), this, D());
        return b;
    }
};

// Adds the IXMLDOMDocument2 level on top of DocumentWrap, so one pointer offers the node, document
// and property methods.
template <typename Base>
struct Document2Wrap : Base {
    using Base::getProperty;
    using Base::validate;

    // Affects later calls on this document; SelectionLanguage, for instance, must be set before
    // the selections that rely on it. An unsupported name or value raises.
    HRESULT setProperty(const _bstr_t& name, const _variant_t& value)
    {
        HRESULT hr = static_cast<::IXMLDOMDocument2*>(this)->setProperty(name, value);
        Check(hr, this, D2());
        return hr;
    }
    _variant_t getProperty(const _bstr_t& name)
    {
        VARIANT v;
        VariantInit(&v);
        Check(static_cast<::IXMLDOMDocument2*>(this)->getProperty(name, &v), this, D2());
        return Var(v);
    }
    // Checks the loaded tree on demand. A document that breaks its grammar is reported through the
    // error code of the returned object, so a normal return does not mean the document is valid.
    IXMLDOMParseErrorPtr validate()
    {
        ::IXMLDOMParseError* e = nullptr;
        Check(static_cast<::IXMLDOMDocument2*>(this)->validate(&e), this, D2());
        return Own<IXMLDOMParseErrorPtr>(e);
    }

private:
    static const IID& D2() { return __uuidof(::IXMLDOMDocument2); }
};

// Members shared by node lists and attribute maps.
template <typename Raw>
struct CollectionWrap : Raw {
    using Raw::nextNode;

    long Getlength()
    {
        long n = 0;
        // Raw differs between lists and maps, so the identifier comes from the template argument.
        // Each Raw used here needs its own __CRT_UUID_DECL near the top of the header.
        Check(this->get_length(&n), this, __uuidof(Raw));
        return n;
    }
    // An empty pointer past the end.
    IXMLDOMNodePtr Getitem(long index)
    {
        ::IXMLDOMNode* n = nullptr;
        // The index counts from 0: with two items, 0 and 1 give nodes, while 2 succeeds with a
        // null node.
        Check(this->get_item(index, &n), this, __uuidof(Raw));
        return Own<IXMLDOMNodePtr>(n);
    }
    // The position is kept in the COM object, not in the smart pointer, so all holders of the same
    // list advance together. The end shows as an empty pointer, and that ends a loop.
    IXMLDOMNodePtr nextNode()
    {
        ::IXMLDOMNode* n = nullptr;
        Check(static_cast<Raw*>(this)->nextNode(&n), this, __uuidof(Raw));
        return Own<IXMLDOMNodePtr>(n);
    }
    // Puts the position before the first item, so the next nextNode returns item 0. Needed before
    // a second walk over the same list.
    HRESULT reset()
    {
        HRESULT hr = static_cast<Raw*>(this)->reset();
        Check(hr, this, __uuidof(Raw));
        return hr;
    }
};

}  // namespace vaz_detail

// These definitions complete the types declared above. MSXML2::IXMLDOMElement does not derive from
// MSXML2::IXMLDOMNode, only from the raw ::IXMLDOMNode. An element pointer can thus be passed
// where a raw node is wanted, but turning one smart pointer type into another goes through
// QueryInterface and gives an empty pointer if the object lacks the interface.
struct IXMLDOMNode : vaz_detail::NodeWrap<::IXMLDOMNode> {};
struct IXMLDOMElement : vaz_detail::ElementWrap<vaz_detail::NodeWrap<::IXMLDOMElement>> {};
struct IXMLDOMDocument : vaz_detail::DocumentWrap<vaz_detail::NodeWrap<::IXMLDOMDocument>> {};
struct IXMLDOMDocument2
    : vaz_detail::Document2Wrap<vaz_detail::DocumentWrap<vaz_detail::NodeWrap<::IXMLDOMDocument2>>> {};
struct IXMLDOMText : vaz_detail::NodeWrap<::IXMLDOMText> {};
struct IXMLDOMComment : vaz_detail::NodeWrap<::IXMLDOMComment> {};
struct IXMLDOMProcessingInstruction : vaz_detail::NodeWrap<::IXMLDOMProcessingInstruction> {};

// Name and value have accessors of their own here, next to the nodeName and nodeValue that come
// from NodeWrap.
struct IXMLDOMAttribute : vaz_detail::NodeWrap<::IXMLDOMAttribute> {
    _bstr_t Getname()
    {
        BSTR v = nullptr;
        vaz_detail::Check(get_name(&v), this, __uuidof(::IXMLDOMAttribute));
        return vaz_detail::Str(v);
    }
    _variant_t Getvalue()
    {
        VARIANT v;
        VariantInit(&v);
        vaz_detail::Check(get_value(&v), this, __uuidof(::IXMLDOMAttribute));
        return vaz_detail::Var(v);
    }
    void Putvalue(const _variant_t& v) { vaz_detail::Check(put_value(v), this, __uuidof(::IXMLDOMAttribute)); }
};

struct IXMLDOMNodeList : vaz_detail::CollectionWrap<::IXMLDOMNodeList> {};

struct IXMLDOMNamedNodeMap : vaz_detail::CollectionWrap<::IXMLDOMNamedNodeMap> {
    using ::IXMLDOMNamedNodeMap::getNamedItem;
    using ::IXMLDOMNamedNodeMap::removeNamedItem;
    using ::IXMLDOMNamedNodeMap::setNamedItem;

    // The qualified member pointer names the raw method, so it does not collide with the wrapper
    // of the same name. A name that is not in the map gives an empty pointer.
    IXMLDOMNodePtr getNamedItem(const _bstr_t& name) { return Item_(&::IXMLDOMNamedNodeMap::getNamedItem, name); }
    // Returns the attribute that was taken out, or an empty pointer when there was none.
    IXMLDOMNodePtr removeNamedItem(const _bstr_t& name) { return Item_(&::IXMLDOMNamedNodeMap::removeNamedItem, name); }
    // Cannot share Item_, since the raw method takes a node and not a name. An attribute of the
    // same name already in the map is replaced.
    IXMLDOMNodePtr setNamedItem(::IXMLDOMNode* node)
    {
        ::IXMLDOMNode* n = nullptr;
        vaz_detail::Check(static_cast<::IXMLDOMNamedNodeMap*>(this)->setNamedItem(node, &n), this,
                          __uuidof(::IXMLDOMNamedNodeMap));
        return vaz_detail::Own<IXMLDOMNodePtr>(n);
    }

private:
    IXMLDOMNodePtr Item_(HRESULT (STDMETHODCALLTYPE ::IXMLDOMNamedNodeMap::*fn)(BSTR, ::IXMLDOMNode**),
                         const _bstr_t& name)
    {
        ::IXMLDOMNode* n = nullptr;
        vaz_detail::Check((this->*fn)(name, &n), this, __uuidof(::IXMLDOMNamedNodeMap));
        return vaz_detail::Own<IXMLDOMNodePtr>(n);
    }
};

// Not a node, so it builds on the raw interface directly. Its getters return either long or BSTR,
// hence the two helpers.
struct IXMLDOMParseError : ::IXMLDOMParseError {
    // Zero means that the last load succeeded; the position and text getters tell something useful
    // only when it is not zero.
    long GeterrorCode() { return Long_(&::IXMLDOMParseError::get_errorCode); }
    long Getline() { return Long_(&::IXMLDOMParseError::get_line); }
    long Getlinepos() { return Long_(&::IXMLDOMParseError::get_linepos); }
    long Getfilepos() { return Long_(&::IXMLDOMParseError::get_filepos); }
    _bstr_t Getreason() { return Str_(&::IXMLDOMParseError::get_reason); }
    _bstr_t GetsrcText() { return Str_(&::IXMLDOMParseError::get_srcText); }
    _bstr_t Geturl() { return Str_(&::IXMLDOMParseError::get_url); }

private:
    long Long_(HRESULT (STDMETHODCALLTYPE ::IXMLDOMParseError::*get)(long*))
    {
        long v = 0;
        vaz_detail::Check((this->*get)(&v), this, __uuidof(::IXMLDOMParseError));
        return v;
    }
    // Properties without a value may come back as a null BSTR; the _bstr_t then converts to a null
    // pointer, not to L"".
    _bstr_t Str_(HRESULT (STDMETHODCALLTYPE ::IXMLDOMParseError::*get)(BSTR*))
    {
        BSTR v = nullptr;
        vaz_detail::Check((this->*get)(&v), this, __uuidof(::IXMLDOMParseError));
        return vaz_detail::Str(v);
    }
};

struct IMXWriter : ::IMXWriter {
    // After a parse: the written text (VT_BSTR) unless an output was set.
    _variant_t Getoutput()
    {
        VARIANT v;
        VariantInit(&v);
        Check_(get_output(&v));
        return vaz_detail::Var(v);
    }
    // Also starts the writer over. An empty variant selects text that Getoutput returns; an
    // IStream receives encoded bytes instead.
    void Putoutput(const _variant_t& destination) { Check_(put_output(destination)); }
    _bstr_t Getencoding()
    {
        BSTR v = nullptr;
        Check_(get_encoding(&v));
        return vaz_detail::Str(v);
    }
    // Matters for stream output. Text output is a BSTR and so UTF-16, whatever is set here.
    void Putencoding(const _bstr_t& e) { Check_(put_encoding(e)); }
    void PutbyteOrderMark(VARIANT_BOOL b) { Check_(put_byteOrderMark(b)); }
    VARIANT_BOOL Getindent()
    {
        VARIANT_BOOL b = VARIANT_FALSE;
        Check_(get_indent(&b));
        return b;
    }
    // Set this and the other format properties before the parse that feeds the writer; text
    // already written is not reformatted.
    void Putindent(VARIANT_BOOL b) { Check_(put_indent(b)); }
    void Putstandalone(VARIANT_BOOL b) { Check_(put_standalone(b)); }
    void PutomitXMLDeclaration(VARIANT_BOOL b) { Check_(put_omitXMLDeclaration(b)); }
    void Putversion(const _bstr_t& v) { Check_(put_version(v)); }
    void PutdisableOutputEscaping(VARIANT_BOOL b) { Check_(put_disableOutputEscaping(b)); }
    // Pushes buffered output to the destination. Call it before reading back a stream, or the end
    // of the document may still be missing.
    HRESULT flush()
    {
        HRESULT hr = static_cast<::IMXWriter*>(this)->flush();
        Check_(hr);
        return hr;
    }

private:
    void Check_(HRESULT hr) { vaz_detail::Check(hr, this, __uuidof(::IMXWriter)); }
};

struct ISAXXMLReader : ::ISAXXMLReader {
    using ::ISAXXMLReader::getContentHandler;
    using ::ISAXXMLReader::getFeature;
    using ::ISAXXMLReader::getProperty;

    // SAX methods take plain wide strings and not BSTRs, so names pass straight through without a
    // _bstr_t.
    VARIANT_BOOL getFeature(const wchar_t* name)
    {
        VARIANT_BOOL b = VARIANT_FALSE;
        Check_(R_()->getFeature(name, &b));
        return b;
    }
    HRESULT putFeature(const wchar_t* name, VARIANT_BOOL value) { return Check_(R_()->putFeature(name, value)); }
    _variant_t getProperty(const wchar_t* name)
    {
        VARIANT v;
        VariantInit(&v);
        Check_(R_()->getProperty(name, &v));
        return vaz_detail::Var(v);
    }
    HRESULT putProperty(const wchar_t* name, const _variant_t& value) { return Check_(R_()->putProperty(name, value)); }
    // Empty when no handler has been set.
    ISAXContentHandlerPtr getContentHandler()
    {
        ::ISAXContentHandler* h = nullptr;
        Check_(R_()->getContentHandler(&h));
        return vaz_detail::Own<ISAXContentHandlerPtr>(h);
    }
    // Set handlers before parse, because events go to the handler installed at that time. A
    // failure returned by the handler ends the parse and comes out of parse as a _com_error.
    HRESULT putContentHandler(::ISAXContentHandler* h) { return Check_(R_()->putContentHandler(h)); }
    HRESULT putErrorHandler(::ISAXErrorHandler* h) { return Check_(R_()->putErrorHandler(h)); }
    // Input: a DOM document or other IUnknown, an IStream, a SAFEARRAY of
    // bytes or a BSTR of XML text.
    HRESULT parse(const _variant_t& input = vtMissing) { return Check_(R_()->parse(input)); }
    HRESULT parseURL(const wchar_t* url) { return Check_(R_()->parseURL(url)); }

private:
    ::ISAXXMLReader* R_() { return this; }
    // Hands back hr, unlike the helper of IMXWriter, so the put and parse methods can check and
    // return in one expression. What they return is a success code.
    HRESULT Check_(HRESULT hr)
    {
        vaz_detail::Check(hr, this, __uuidof(::ISAXXMLReader));
        return hr;
    }
};

// The handlers add no methods; they exist so that the smart pointers have a complete type. Calls
// made through them return plain HRESULTs that nobody checks for the caller.
struct ISAXContentHandler : ::ISAXContentHandler {};
struct ISAXErrorHandler : ::ISAXErrorHandler {};
struct ISAXLexicalHandler : ::ISAXLexicalHandler {};

// Coclasses (class identifiers as the MSXML 3 and 6 servers register them).
struct DOMDocument;
// The coclass types are left incomplete in this header, as they only carry a CLSID for __uuidof.
// No C++ object of them is meant to exist; CreateInstance takes the CLSID and delivers an
// interface.
struct DOMDocument30;
struct DOMDocument60;
struct FreeThreadedDOMDocument;
struct FreeThreadedDOMDocument30;
struct FreeThreadedDOMDocument60;
struct MXXMLWriter;
struct MXXMLWriter30;
struct MXXMLWriter60;
struct SAXXMLReader;
struct SAXXMLReader30;
struct SAXXMLReader60;

}  // namespace MSXML2

// These declarations specialise a global template, so they must stand outside the namespace and
// name the types with MSXML2::.
__CRT_UUID_DECL(MSXML2::DOMDocument, 0xf6d90f11, 0x9c73, 0x11d3, 0xb3, 0x2e, 0x00, 0xc0, 0x4f, 0x99, 0x0b, 0xb4)
__CRT_UUID_DECL(MSXML2::DOMDocument30, 0xf5078f32, 0xc551, 0x11d3, 0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21)
__CRT_UUID_DECL(MSXML2::DOMDocument60, 0x88d96a05, 0xf192, 0x11d4, 0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5)
__CRT_UUID_DECL(MSXML2::FreeThreadedDOMDocument, 0xf6d90f12, 0x9c73, 0x11d3, 0xb3, 0x2e, 0x00, 0xc0, 0x4f, 0x99, 0x0b,
                0xb4)
__CRT_UUID_DECL(MSXML2::FreeThreadedDOMDocument30, 0xf5078f33, 0xc551, 0x11d3, 0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2,
                0x21)
__CRT_UUID_DECL(MSXML2::FreeThreadedDOMDocument60, 0x88d96a06, 0xf192, 0x11d4, 0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51,
                0xe5)
__CRT_UUID_DECL(MSXML2::MXXMLWriter, 0xfc220ad8, 0xa72a, 0x4ee8, 0x92, 0x6e, 0x0b, 0x7a, 0xd1, 0x52, 0xa0, 0x20)
__CRT_UUID_DECL(MSXML2::MXXMLWriter30, 0x3d813dfe, 0x6c91, 0x4a4e, 0x8f, 0x41, 0x04, 0x34, 0x6a, 0x84, 0x1d, 0x9c)
__CRT_UUID_DECL(MSXML2::MXXMLWriter60, 0x88d96a0f, 0xf192, 0x11d4, 0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5)
__CRT_UUID_DECL(MSXML2::SAXXMLReader, 0x079aa557, 0x4a18, 0x424a, 0x8e, 0xee, 0xe3, 0x9f, 0x0a, 0x8d, 0x41, 0xb9)
__CRT_UUID_DECL(MSXML2::SAXXMLReader30, 0x3124c396, 0xfb13, 0x4836, 0xa6, 0xad, 0x13, 0x17, 0xf1, 0x71, 0x36, 0x88)
__CRT_UUID_DECL(MSXML2::SAXXMLReader60, 0x88d96a0c, 0xf192, 0x11d4, 0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5)
