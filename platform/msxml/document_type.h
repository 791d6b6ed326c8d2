#pragma once
// Whether a loaded document carries a document type declaration. Wine's msxml3
// accepts the ProhibitDTD property but still reads a DTD, so callers that load
// outside documents refuse one that has a declaration.
#include <msxml2.h>

bool HasDocumentType(IXMLDOMDocument* document);
