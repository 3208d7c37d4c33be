/*
 * Ties libxml2's global set-up and clean-up, and libcurl's release, to the lifetime of one object.
 */
#include "libraryscope.h"

#include "curllibrary.h"

#include <libxml/parser.h>

LibraryScope::LibraryScope()
{
    xmlInitParser();
}

LibraryScope::~LibraryScope()
{
    xmlCleanupParser();
    CurlLibrary::release();
}
