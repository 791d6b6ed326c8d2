// A content handler that passes every SAX event on to another one, except
// that a handler without document-locator support (E_NOTIMPL, as Wine's
// MXXMLWriter answers) does not abort the parse. Put it between a SAX reader
// and an XML writer:
//   reader->putContentHandler(MSXML2::LocatorTolerantHandler(writer));
#pragma once

#include "platform/msxml/msxml2ptr.h"

namespace MSXML2 {

ISAXContentHandlerPtr LocatorTolerantHandler(::ISAXContentHandler* target);

}  // namespace MSXML2
