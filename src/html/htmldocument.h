#ifndef TAVRIMO_HTMLDOCUMENT_H
#define TAVRIMO_HTMLDOCUMENT_H

#include "htmlparse.h"
#include "largeparseturn.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <vector>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlXPathContext xmlXPathContext;

// A page parsed by libxml2's lenient HTML parser, queried with XPath.
class HtmlDocument
{
public:
    // The text is already decoded; a charset named inside the page is ignored,
    // and a U+0000 in it reads as U+FFFD, as in a browser.
    // Throws SiteError when the parser finds no element at all, or when it
    // has not finished the page within `parseLimit` (see parseHtml()), the
    // wait for a large page's turn (LargeParseTurn) included.
    explicit HtmlDocument(const QString &text,
                          std::chrono::milliseconds parseLimit = DefaultParseLimit);
    // The same from text already in UTF-8, the time limit counted from now.
    static HtmlDocument fromUtf8(const QByteArray &utf8,
                                 std::chrono::milliseconds parseLimit = DefaultParseLimit);
    // The options every page is parsed with (htmlReadMemory's), for anything
    // that must parse as the program does.
    static const int ParseOptions;

    ~HtmlDocument();
    HtmlDocument(const HtmlDocument &) = delete;
    HtmlDocument &operator=(const HtmlDocument &) = delete;

    // The string value of every node that the expression selects, in document
    // order: an attribute's value, a text node's text. The expression must be
    // a string literal; it is compiled once per thread and kept.
    QStringList strings(const char *xpath) const;

    // Evaluates a node-set expression once and keeps its nodes as the variable
    // $name, so that later expressions can start from them instead of walking
    // the whole page again. Same rules for the expression as above.
    void keepNodes(const char *name, const char *xpath);

    // Whether the expression selects any node. Same rules as above.
    bool selects(const char *xpath) const;

    // The texts of one node that rowTexts() reads: one per cell expression,
    // none where the expression selects no node.
    using CellTexts = std::vector<std::optional<QString>>;

    // For every node `rows` selects, in document order, the text of each of
    // `cells`, expressions evaluated from that node (such as "td[2]"): all
    // the text of the first node a cell selects, that of the elements inside
    // it included, in document order, as XPath's string() gives it. Same
    // rules for the expressions as above. Throws SiteError (TooComplex) once
    // the nodes walked and the text gathered outgrow the page itself: only
    // cells whose rows nest one inside another can make them, every level
    // copying the text below it again.
    std::vector<CellTexts> rowTexts(const char *rows,
                                    std::initializer_list<const char *> cells) const;

private:
    HtmlDocument(const QByteArray &utf8, std::chrono::milliseconds parseLimit,
                 std::chrono::steady_clock::time_point start);

    LargeParseTurn m_turn; // held while the tree lives
    xmlDoc *m_doc = nullptr;
    xmlXPathContext *m_context = nullptr;
    qint64 m_pageBytes = 0;
};

#endif // TAVRIMO_HTMLDOCUMENT_H
