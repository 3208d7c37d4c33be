#ifndef TAVRIMO_HTMLPARSE_H
#define TAVRIMO_HTMLPARSE_H

#include <QByteArray>
#include <QtGlobal>

#include <chrono>

typedef struct _xmlDoc xmlDoc;

// How long libxml2 may take over one page before the page is given up.
inline constexpr std::chrono::milliseconds DefaultParseLimit{5000};
// How much memory libxml2 may take over one page (see ParseBudget).
inline constexpr qint64 DefaultParseMemory = qint64(64) * 1024 * 1024;

// Parses UTF-8 text with libxml2's lenient HTML parser into the tree that
// htmlReadMemory() gives with HtmlDocument::ParseOptions, but gives up once
// `limit` of parse time has passed, or once the tree and the parser take
// more than `memoryLimit` bytes: throws SiteError (TooComplex) then. A hostile
// page can make the parser's time grow with the square of its size, and its
// memory fifty times its size; this way it costs the user a few seconds and
// tens of megabytes at most. Returns the document, for the caller to free, or
// null when the parser made none.
xmlDoc *parseHtml(const QByteArray &utf8, std::chrono::milliseconds limit,
                  qint64 memoryLimit = DefaultParseMemory);

#endif // TAVRIMO_HTMLPARSE_H
