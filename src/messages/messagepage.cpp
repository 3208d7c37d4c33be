#include "messagepage.h"

#include "app/siteclient.h"
#include "html/htmldocument.h"
#include "net/fetchedpage.h"

MessagePage parseMessageTable(const QString &pageText, std::chrono::milliseconds parseLimit)
{
    const HtmlDocument document(pageText, parseLimit);
    MessagePage page;
    // Each row is read on its own: a code set in bold, or an empty cell,
    // stays with its message instead of moving every later text one up.
    const auto rows =
        document.rowTexts("//table[@class=\"layui-table\"]/tbody/tr", {"td[2]", "td[3]"});
    page.entries.reserve(int(rows.size()));
    for (const HtmlDocument::CellTexts &row : rows) {
        const std::optional<QString> &content = row.at(0);
        const std::optional<QString> &time = row.at(1);
        // An empty td still yields a text, so its row stays; a row of th cells yields neither and
        // is skipped.
        if (content || time) {
            page.entries.append({content.value_or(QString()), time.value_or(QString())});
        }
    }
    // Skipped rows count too; the second query runs only without rows, to tell an empty table from
    // none.
    page.hasTable = !rows.empty() || document.selects("//table[@class=\"layui-table\"]");
    return page;
}

QList<MessageEntry> parseMessagePage(const QString &pageText, std::chrono::milliseconds parseLimit)
{
    return parseMessageTable(pageText, parseLimit).entries;
}

namespace {

QString failedReadText()
{
    return QStringLiteral("阅读短信失败");
}

// A page that could not be read says nothing of its layout.
PageRead<MessagePage> withLayout(PageRead<MessagePage> read)
{
    read.recognised = !read.ok() || read.value.hasTable;
    return read;
}

} // namespace

PageRead<MessagePage> get_content(SiteClient &client, const QString &address)
{
    // The parse limit is what is left once the page is in, so it is asked then.
    return withLayout(readPage(
        client, address,
        [&client](const QString &text) { return parseMessageTable(text, client.parseLimit()); },
        failedReadText()));
}

PageRead<MessagePage> get_content(const FetchedPage &page, std::chrono::milliseconds parseLimit)
{
    return withLayout(readPage(
        page, [parseLimit](const QString &text) { return parseMessageTable(text, parseLimit); },
        failedReadText()));
}

PageRead<QList<MessageEntry>> messagesRead(PageRead<MessagePage> page)
{
    PageRead<QList<MessageEntry>> read;
    read.value = std::move(page.value.entries);
    read.failure = std::move(page.failure);
    read.status = page.status;
    read.retryAfterS = page.retryAfterS;
    read.recognised = page.recognised;
    read.humanCheck = page.humanCheck;
    return read;
}

PageRead<QList<MessageEntry>> readMessagePage(SiteClient &client, const QString &address)
{
    return messagesRead(get_content(client, address));
}
