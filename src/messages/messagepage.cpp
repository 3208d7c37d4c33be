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
        if (content || time) {
            page.entries.append({content.value_or(QString()), time.value_or(QString())});
        }
    }
    page.hasTable = !rows.empty() || document.selects("//table[@class=\"layui-table\"]");
    return page;
}

QList<MessageEntry> parseMessagePage(const QString &pageText, std::chrono::milliseconds parseLimit)
{
    return parseMessageTable(pageText, parseLimit).entries;
}

MessagePage get_messages(SiteClient &client, const QString &address)
{
    return parseMessageTable(client.fetchPage(address),
                             std::chrono::milliseconds(client.settings().parseLimitMs));
}

QList<MessageEntry> get_content(SiteClient &client, const QString &address)
{
    return get_messages(client, address).entries;
}

PageRead<QList<MessageEntry>> readMessagePage(SiteClient &client, const QString &address)
{
    bool hasTable = true;
    auto result = attemptRead(QStringLiteral("阅读短信失败"), address, [&] {
        MessagePage page = get_messages(client, address);
        hasTable = page.hasTable;
        return std::move(page.entries);
    });
    result.status = client.lastStatus();
    result.recognised = hasTable;
    return result;
}
