#ifndef TAVRIMO_HTMLDOCUMENT_H
#define TAVRIMO_HTMLDOCUMENT_H

#include <QString>
#include <QStringList>

typedef struct _xmlDoc xmlDoc;

// A page parsed by libxml2's lenient HTML parser, queried with XPath.
class HtmlDocument
{
public:
    // The text is already decoded; a charset named inside the page is ignored.
    // Throws SiteError when the parser finds no element at all.
    explicit HtmlDocument(const QString &text);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument &) = delete;
    HtmlDocument &operator=(const HtmlDocument &) = delete;

    // The string value of every node that the expression selects, in document
    // order: an attribute's value, a text node's text. The expression must be
    // a string literal; it is compiled once per thread and kept.
    QStringList strings(const char *xpath) const;

private:
    xmlDoc *m_doc = nullptr;
};

#endif // TAVRIMO_HTMLDOCUMENT_H
