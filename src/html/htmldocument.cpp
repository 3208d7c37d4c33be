#include "htmldocument.h"

#include "net/siteerror.h"
#include "parsebudget.h"

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QThreadStorage>

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

namespace {

struct CompExprFree
{
    void operator()(xmlXPathCompExpr *expr) const { xmlXPathFreeCompExpr(expr); }
};
struct ObjectFree
{
    void operator()(xmlXPathObject *object) const { xmlXPathFreeObject(object); }
};

using CompiledCache =
    std::unordered_map<const char *, std::unique_ptr<xmlXPathCompExpr, CompExprFree>>;

// Compiled expressions, kept per thread so that no thread waits on another.
// In Qt's per-thread storage rather than a thread_local: MinGW frees a
// thread_local's storage before its destructor runs, so a thread's cache
// would be freed through memory already given back.
Q_GLOBAL_STATIC(QThreadStorage<CompiledCache>, compiledCaches)

xmlXPathCompExpr *compiled(const char *xpath)
{
    auto &slot = compiledCaches->localData()[xpath];
    if (!slot) {
        slot.reset(xmlXPathCompile(reinterpret_cast<const xmlChar *>(xpath)));
    }
    return slot.get();
}

// Appends the text below `top`, as XPath's string() gives it, to `text`.
// Every node walked costs one from `budget` and every byte of text another;
// false once it has run out.
bool gatherText(const xmlNode *top, QByteArray &text, qint64 &budget)
{
    if (top->type != XML_ELEMENT_NODE) {
        xmlChar *content = xmlNodeGetContent(top);
        const qint64 length =
            content ? qint64(qstrlen(reinterpret_cast<const char *>(content))) : 0;
        budget -= length + 1;
        if (budget >= 0 && content) {
            text.append(reinterpret_cast<const char *>(content), int(length));
        }
        xmlFree(content);
        return budget >= 0;
    }
    const xmlNode *node = top;
    while (node) {
        if (--budget < 0) {
            return false;
        }
        if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
            && node->content) {
            const qint64 length = qint64(qstrlen(reinterpret_cast<const char *>(node->content)));
            budget -= length;
            if (budget < 0) {
                return false;
            }
            text.append(reinterpret_cast<const char *>(node->content), int(length));
        }
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        while (node != top && !node->next) {
            node = node->parent;
        }
        node = node == top ? nullptr : node->next;
    }
    return true;
}

// The node's string value, as xmlNodeGetContent() gives it, read in place
// where it is one text: a text node's, or an attribute's that holds a single
// text node, as the parser builds them. Saves a copy of every value.
QString stringValue(const xmlNode *node)
{
    const xmlNode *text = node;
    if (node->type == XML_ATTRIBUTE_NODE) {
        text = node->children && !node->children->next ? node->children : nullptr;
    }
    if (text && (text->type == XML_TEXT_NODE || text->type == XML_CDATA_SECTION_NODE)) {
        return QString::fromUtf8(reinterpret_cast<const char *>(text->content));
    }
    xmlChar *content = xmlNodeGetContent(node);
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(content));
    xmlFree(content);
    return value;
}

} // namespace

// XML_PARSE_HUGE lifts the nesting limit of 256 elements, past which the parser
// silently drops the rest of the page: every card that leaves a div open nests
// the next one deeper. The parse limit bounds the time that costs.
const int HtmlDocument::ParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR
    | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE
    | HTML_PARSE_COMPACT;

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// libxml2 takes a NUL byte for the end of the page; a browser reads U+0000 as
// U+FFFD and goes on, and so does the program.
QByteArray parsedText(const QString &text)
{
    if (!text.contains(QChar(0))) {
        return text.toUtf8();
    }
    QString replaced = text;
    replaced.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    return replaced.toUtf8();
}

} // namespace

HtmlDocument::HtmlDocument(const QString &text, std::chrono::milliseconds parseLimit)
    : HtmlDocument(parsedText(text), parseLimit, Clock::now())
{
}

HtmlDocument HtmlDocument::fromUtf8(const QByteArray &utf8, std::chrono::milliseconds parseLimit)
{
    return HtmlDocument(utf8, parseLimit, Clock::now());
}

HtmlDocument::HtmlDocument(const QByteArray &utf8, std::chrono::milliseconds parseLimit,
                           std::chrono::steady_clock::time_point start)
    : m_turn(utf8.size(), parseLimit)
{
    if (!m_turn.held()) {
        throw SiteError(
            SiteError::Kind::TooComplex,
            QStringLiteral("no turn to parse a large page within %1 ms").arg(parseLimit.count()));
    }
    m_pageBytes = utf8.size();
    // The wait for the turn counts against the limit.
    try {
        m_doc = parseHtml(utf8, std::max(std::chrono::milliseconds(1), parseLimit - since(start)));
    } catch (const SiteError &) {
        // Given up at its limits: it may have taken all its memory budget.
        m_turn.treeFreed(LargeParseTurn::HandBackAfter);
        throw;
    }
    if (!m_doc || !xmlDocGetRootElement(m_doc)) {
        if (m_doc) {
            xmlFreeDoc(m_doc);
        }
        throw SiteError(SiteError::Kind::NoDocument, QStringLiteral("the page holds no document"));
    }
    m_context = xmlXPathNewContext(m_doc);
    if (!m_context) {
        xmlFreeDoc(m_doc);
        throw SiteError(SiteError::Kind::OutOfMemory, QStringLiteral("out of memory for the page"));
    }
    // Reuses the node sets and values of one expression for the next instead
    // of allocating them anew for every node a predicate looks at.
    xmlXPathContextSetCache(m_context, 1, -1, 0);
}

HtmlDocument::~HtmlDocument()
{
    xmlXPathFreeContext(m_context);
    if (m_turn.large()) {
        // Counts what the tree gives back, for the turn to decide when the
        // heap goes back to the system.
        const ParseBudget freeing(std::numeric_limits<qint64>::max());
        xmlFreeDoc(m_doc);
        m_turn.treeFreed(-freeing.used());
    } else {
        xmlFreeDoc(m_doc);
    }
}

QStringList HtmlDocument::strings(const char *xpath) const
{
    QStringList values;
    xmlXPathCompExpr *expr = compiled(xpath);
    if (!expr) {
        return values;
    }
    std::unique_ptr<xmlXPathObject, ObjectFree> result(xmlXPathCompiledEval(expr, m_context));
    if (!result || result->type != XPATH_NODESET || !result->nodesetval) {
        return values;
    }
    const xmlNodeSet *nodes = result->nodesetval;
    values.reserve(nodes->nodeNr);
    for (int i = 0; i < nodes->nodeNr; ++i) {
        values.append(stringValue(nodes->nodeTab[i]));
    }
    return values;
}

void HtmlDocument::keepNodes(const char *name, const char *xpath)
{
    xmlXPathCompExpr *expr = compiled(xpath);
    xmlXPathObject *nodes = expr ? xmlXPathCompiledEval(expr, m_context) : nullptr;
    if (nodes && nodes->type != XPATH_NODESET) {
        xmlXPathFreeObject(nodes);
        nodes = nullptr;
    }
    // An expression that selects nothing still defines the variable, as an
    // empty set, so that later expressions yield nothing rather than fail.
    if (!nodes) {
        nodes = xmlXPathNewNodeSet(nullptr);
    }
    // The context takes the value and frees it with itself.
    if (xmlXPathRegisterVariable(m_context, reinterpret_cast<const xmlChar *>(name), nodes) != 0) {
        xmlXPathFreeObject(nodes);
    }
}

bool HtmlDocument::selects(const char *xpath) const
{
    xmlXPathCompExpr *expr = compiled(xpath);
    if (!expr) {
        return false;
    }
    const std::unique_ptr<xmlXPathObject, ObjectFree> result(xmlXPathCompiledEval(expr, m_context));
    return result && result->type == XPATH_NODESET && result->nodesetval
        && result->nodesetval->nodeNr > 0;
}

std::vector<HtmlDocument::CellTexts> HtmlDocument::rowTexts(
    const char *rows, std::initializer_list<const char *> cells) const
{
    std::vector<CellTexts> texts;
    xmlXPathCompExpr *rowsExpr = compiled(rows);
    std::vector<xmlXPathCompExpr *> cellExprs;
    for (const char *cell : cells) {
        cellExprs.push_back(compiled(cell));
    }
    if (!rowsExpr) {
        return texts;
    }
    const std::unique_ptr<xmlXPathObject, ObjectFree> found(
        xmlXPathCompiledEval(rowsExpr, m_context));
    if (!found || found->type != XPATH_NODESET || !found->nodesetval) {
        return texts;
    }
    // Rows side by side walk each node once and gather each character once:
    // the page's size, with room for the elements the parser adds itself.
    qint64 budget = 2 * m_pageBytes + 4096;
    const xmlNodeSet *nodes = found->nodesetval;
    texts.reserve(size_t(nodes->nodeNr));
    xmlNode *const before = m_context->node;
    for (int i = 0; i < nodes->nodeNr; ++i) {
        m_context->node = nodes->nodeTab[i];
        CellTexts row;
        row.reserve(cellExprs.size());
        for (xmlXPathCompExpr *expr : cellExprs) {
            const std::unique_ptr<xmlXPathObject, ObjectFree> cell(
                expr ? xmlXPathCompiledEval(expr, m_context) : nullptr);
            if (!cell || cell->type != XPATH_NODESET || !cell->nodesetval
                || cell->nodesetval->nodeNr == 0) {
                row.emplace_back();
                continue;
            }
            QByteArray text;
            if (!gatherText(cell->nodesetval->nodeTab[0], text, budget)) {
                m_context->node = before;
                throw SiteError(SiteError::Kind::TooComplex,
                                QStringLiteral("the page's tables nest too deep to read"));
            }
            row.emplace_back(QString::fromUtf8(text));
        }
        texts.push_back(std::move(row));
    }
    m_context->node = before;
    return texts;
}
