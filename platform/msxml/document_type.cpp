/*
 * Tells whether a document has a DOCTYPE; a null document has none.
 */
#include "platform/msxml/document_type.h"

bool HasDocumentType(IXMLDOMDocument* document)
{
    IXMLDOMDocumentType* doctype = nullptr;
    if (!document || FAILED(document->get_doctype(&doctype)) || !doctype)
        return false;
    doctype->Release();
    return true;
}
