#include "messagepage.h"

#include "app/siteclient.h"
#include "html/htmldocument.h"

#include <algorithm>

QList<MessageEntry> parseMessagePage(const QString &pageText, std::chrono::milliseconds parseLimit)
{
    const HtmlDocument document(pageText, parseLimit);
    const QStringList contents =
        document.strings("//table[@class=\"layui-table\"]/tbody/tr/td[2]/text()");
    const QStringList times =
        document.strings("//table[@class=\"layui-table\"]/tbody/tr/td[3]/text()");

    const int count = std::min(contents.size(), times.size());
    QList<MessageEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        entries.append({contents.at(i), times.at(i)});
    }
    return entries;
}

QList<MessageEntry> get_content(SiteClient &client, const QString &address)
{
    const QString text = client.fetchPage(address);
    return parseMessagePage(text, client.parseLimit());
}

PageRead<QList<MessageEntry>> readMessagePage(SiteClient &client, const QString &address)
{
    auto result = attemptRead(QStringLiteral("阅读短信失败"), address,
                              [&] { return get_content(client, address); });
    result.status = client.lastStatus();
    return result;
}
