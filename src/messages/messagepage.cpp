/*
 * Turns a message page into entries: parseMessageTable() does the parsing, get_content() feeds it
 * a fetched page, and readMessagePage() wraps that into a result with its status.
 */
#include "messagepage.h"

#include "app/siteclient.h"
#include "html/htmldocument.h"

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

QList<MessageEntry> get_content(SiteClient &client, const QString &address, bool *hasTable)
{
    const QString text = client.fetchPage(address);
    MessagePage page = parseMessageTable(text, client.parseLimit());
    if (hasTable) {
        *hasTable = page.hasTable;
    }
    // A member is not moved implicitly on return.
    return std::move(page.entries);
}

PageRead<QList<MessageEntry>> readMessagePage(SiteClient &client, const QString &address)
{
    // Stays true when the fetch or parse throws, so a failure is not also marked as an
    // unrecognised layout.
    bool hasTable = true;
    auto result = attemptRead(QStringLiteral("阅读短信失败"), address,
                              [&] { return get_content(client, address, &hasTable); });
    result.status = client.lastStatus();
    result.recognised = hasTable;
    return result;
}
