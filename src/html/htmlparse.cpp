#include "htmlparse.h"

#include "htmldocument.h"
#include "net/siteerror.h"
#include "parsebudget.h"
#include "treedictionary.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>

// libxml2 2.9's HTML parser has no deadline of its own, and the shapes of
// markup that cost it the most leave no single place to look at the clock:
// - an end tag that matches no open element costs a walk over all of them,
//   and a misplaced <body> another; each is then reported as an error, so the
//   error handler looks at the clock between two such tags;
// - one tag with many attributes costs their number squared, once in the
//   parser (checked between two reads of the input, which the parser asks for
//   in pieces of 4000 bytes, as it reads files) and once more in the tree
//   builder, which is handed them a batch at a time;
// - everything else costs about its length and is checked between two reads.
// Past the deadline, a read ends the input; the error handler and the tree
// builder, which cannot end it there, halt the parser instead. The memory the
// tree takes is looked at in the same places: a page that needs more than
// its budget ends there too.

namespace {

using Clock = std::chrono::steady_clock;

// A tag with more attributes than this is built a batch at a time (see above).
constexpr int AttributeBatch = 256;

// What a halted parser reads: it may step over a few characters after the halt
// before it looks at one and finds the end.
const xmlChar Zeros[256] = {};

// Sends libxml2's errors on this thread to `handler` while it lives. The
// handler and its context are per thread, so parses on other threads go on
// as they were.
class ErrorRoute
{
public:
    ErrorRoute(void *context, xmlStructuredErrorFunc handler)
        : m_context(xmlStructuredErrorContext)
        , m_handler(xmlStructuredError)
    {
        xmlSetStructuredErrorFunc(context, handler);
    }
    ~ErrorRoute() { xmlSetStructuredErrorFunc(m_context, m_handler); }
    ErrorRoute(const ErrorRoute &) = delete;
    ErrorRoute &operator=(const ErrorRoute &) = delete;

private:
    void *m_context;
    xmlStructuredErrorFunc m_handler;
};

// One parse of one page against a deadline.
class TimedParse
{
public:
    TimedParse(const QByteArray &utf8, std::chrono::milliseconds limit, qint64 memoryLimit);
    ~TimedParse();
    TimedParse(const TimedParse &) = delete;
    TimedParse &operator=(const TimedParse &) = delete;

    // The document, complete unless stopped() (then the caller frees it);
    // null when the parser made none.
    xmlDoc *run();
    bool stopped() const { return m_stopped; }
    bool outOfMemory() const { return m_outOfMemory; }

private:
    static int read(void *context, char *buffer, int length);
    static int close(void *context);
    static void onError(void *context, xmlErrorPtr error);
    static void startElement(void *context, const xmlChar *name, const xmlChar **attributes);
    static void startDocument(void *context);

    // Past the deadline or the memory budget; the budget's excess is noted,
    // as the tree may shrink again once the parser has stopped.
    bool pastLimits()
    {
        m_outOfMemory = m_outOfMemory || m_budget.exceeded();
        return m_outOfMemory || Clock::now() >= m_deadline;
    }
    void halt();
    void startWithManyAttributes(const xmlChar *name, const xmlChar **attributes, int count);

    const QByteArray &m_text;
    const std::chrono::milliseconds m_limit;
    ParseBudget m_budget; // this thread's allocations while the parse lives
    qsizetype m_offset = 0;
    Clock::time_point m_deadline;
    xmlParserCtxtPtr m_ctxt = nullptr;
    startElementSAXFunc m_startElement = nullptr;
    startDocumentSAXFunc m_startDocument = nullptr;
    xmlParserInputBufferPtr m_detached = nullptr;
    bool m_stopped = false;
    bool m_halted = false;
    bool m_outOfMemory = false;
};

TimedParse::TimedParse(const QByteArray &utf8, std::chrono::milliseconds limit, qint64 memoryLimit)
    : m_text(utf8)
    , m_limit(limit)
    , m_budget(memoryLimit)
{
}

TimedParse::~TimedParse()
{
    if (m_ctxt) {
        htmlFreeParserCtxt(m_ctxt);
    }
    if (m_detached) {
        xmlFreeParserInputBuffer(m_detached);
    }
}

xmlDoc *TimedParse::run()
{
    m_ctxt = htmlNewParserCtxt();
    if (!m_ctxt || !m_ctxt->sax) {
        throw SiteError(SiteError::Kind::OutOfMemory, QStringLiteral("out of memory for the page"));
    }
    // The context's handler set is its own copy, and the tree builder is
    // handed the context itself: the builder's entry leads back here.
    m_ctxt->_private = this;
    m_startElement = m_ctxt->sax->startElement;
    m_ctxt->sax->startElement = &TimedParse::startElement;
    m_startDocument = m_ctxt->sax->startDocument;
    m_ctxt->sax->startDocument = &TimedParse::startDocument;

    const ErrorRoute route(this, &TimedParse::onError);
    m_deadline = Clock::now() + m_limit;
    return htmlCtxtReadIO(m_ctxt, &TimedParse::read, &TimedParse::close, this, nullptr, "UTF-8",
                          HtmlDocument::ParseOptions);
}

int TimedParse::read(void *context, char *buffer, int length)
{
    auto *parse = static_cast<TimedParse *>(context);
    const qsizetype left = parse->m_text.size() - parse->m_offset;
    if (left <= 0 || length <= 0) {
        return 0;
    }
    // Past the deadline the page ends here, which the parser takes like any end.
    if (parse->pastLimits()) {
        parse->m_stopped = true;
        return 0;
    }
    const int size = int(std::min<qsizetype>(left, length));
    std::memcpy(buffer, parse->m_text.constData() + parse->m_offset, size_t(size));
    parse->m_offset += size;
    return size;
}

int TimedParse::close(void *)
{
    return 0;
}

void TimedParse::onError(void *context, xmlErrorPtr error)
{
    auto *parse = static_cast<TimedParse *>(context);
    if (error && error->ctxt == parse->m_ctxt && !parse->m_halted && parse->pastLimits()) {
        parse->halt();
    }
}

void TimedParse::startElement(void *context, const xmlChar *name, const xmlChar **attributes)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(context);
    auto *parse = static_cast<TimedParse *>(ctxt->_private);
    int count = 0;
    while (attributes && attributes[2 * count]) {
        ++count;
    }
    if (count <= AttributeBatch) {
        const xmlNodePtr before = ctxt->node;
        parse->m_startElement(context, name, attributes);
        if (ctxt->node && ctxt->node != before) {
            keepNamesInDictionary(ctxt, ctxt->node, name, attributes);
        }
    } else {
        parse->startWithManyAttributes(name, attributes, count);
    }
}

// The document gets the parser's dictionary (see treedictionary.h).
void TimedParse::startDocument(void *context)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(context);
    static_cast<TimedParse *>(ctxt->_private)->m_startDocument(context);
    shareDictionary(ctxt);
}

// What xmlStopParser() does, except that the input stays allocated until the
// parse has returned, so that nothing up the stack is left pointing into freed
// memory, and what is left to read is zeros rather than one.
void TimedParse::halt()
{
    m_stopped = true;
    if (m_halted) {
        return;
    }
    m_halted = true;
    m_ctxt->instate = XML_PARSER_EOF;
    m_ctxt->disableSAX = 1;
    m_ctxt->errNo = XML_ERR_USER_STOP;
    if (xmlParserInputPtr input = m_ctxt->input) {
        m_detached = input->buf;
        input->buf = nullptr;
        input->base = input->cur = input->end = Zeros;
        input->length = 0;
    }
}

// The tree builder appends each attribute by walking the element's list of
// those before it. Handed a batch at a time, each batch builds on an element
// of its own whose attributes then move to the end of the real element's list,
// in order; the deadline is checked between two batches.
void TimedParse::startWithManyAttributes(const xmlChar *name, const xmlChar **attributes, int count)
{
    const xmlChar *batch[2 * AttributeBatch + 2];
    xmlNodePtr element = nullptr;
    xmlAttrPtr last = nullptr;
    for (int first = 0; first < count; first += AttributeBatch) {
        if (pastLimits()) {
            halt();
            return;
        }
        const int size = std::min(AttributeBatch, count - first);
        std::copy(attributes + 2 * first, attributes + 2 * (first + size), batch);
        batch[2 * size] = nullptr;
        batch[2 * size + 1] = nullptr;
        const xmlNodePtr before = m_ctxt->node;
        m_startElement(m_ctxt, name, batch);
        const xmlNodePtr made = m_ctxt->node;
        if (!made || made == before) {
            return; // the builder could not make it (out of memory)
        }
        if (element) {
            // The carrier is the element's only child so far; it goes again.
            for (xmlAttrPtr attribute = made->properties; attribute; attribute = attribute->next) {
                attribute->parent = element;
            }
            if (made->properties) {
                made->properties->prev = last;
                (last ? last->next : element->properties) = made->properties;
            }
            made->properties = nullptr;
            nodePop(m_ctxt);
            xmlUnlinkNode(made);
            xmlFreeNode(made);
        } else {
            element = made;
            last = element->properties;
        }
        while (last && last->next) {
            last = last->next;
        }
    }
}

} // namespace

xmlDoc *parseHtml(const QByteArray &utf8, std::chrono::milliseconds limit, qint64 memoryLimit)
{
    // htmlReadMemory() makes no document of no text at all.
    if (utf8.isEmpty()) {
        return nullptr;
    }
    TimedParse parse(utf8, limit, memoryLimit);
    xmlDoc *doc = parse.run();
    if (parse.stopped()) {
        const bool outOfMemory = parse.outOfMemory();
        xmlFreeDoc(doc);
        throw SiteError(
            SiteError::Kind::TooComplex,
            outOfMemory ? QStringLiteral("the page needs over %1 bytes to parse").arg(memoryLimit)
                        : QStringLiteral("the page took over %1 ms to parse").arg(limit.count()));
    }
    return doc;
}
