/*
 * Lets a document share its parser's dictionary, then swaps the tree builder's own copies of names
 * for the dictionary's strings, which does nothing while the document has no dictionary.
 */
#include "treedictionary.h"

#include <libxml/dict.h>
#include <libxml/parser.h>
#include <libxml/xmlstring.h>

void shareDictionary(xmlParserCtxt *ctxt)
{
    if (ctxt->myDoc && !ctxt->myDoc->dict && ctxt->dict) {
        ctxt->myDoc->dict = ctxt->dict;
        // The context and the document each drop a reference when freed.
        xmlDictReference(ctxt->dict);
        ctxt->dictNames = 1;
    }
}

void keepNamesInDictionary(const xmlParserCtxt *ctxt, xmlNode *element, const xmlChar *name,
                           const xmlChar **attributes)
{
    xmlDictPtr dict = ctxt->myDoc ? ctxt->myDoc->dict : nullptr;
    if (!dict) {
        return;
    }
    const auto keep = [dict](const xmlChar *&held, const xmlChar *given) {
        // Unless the dictionary owns the string, freeing the tree would free it too.
        if (held != given && given && xmlStrEqual(held, given) && xmlDictOwns(dict, given) == 1) {
            xmlFree(const_cast<xmlChar *>(held));
            held = given;
        }
    };
    keep(element->name, name);
    int i = 0;
    // Names and values alternate: the second attribute's name is at index 2.
    for (xmlAttr *attribute = element->properties; attribute && attributes && attributes[2 * i];
         attribute = attribute->next, ++i) {
        keep(attribute->name, attributes[2 * i]);
    }
}
