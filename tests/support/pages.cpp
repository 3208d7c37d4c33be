#include "pages.h"

namespace Pages {

QString document(const QString &bodyMarkup)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title>"
                          "</head><body>")
        + bodyMarkup + QStringLiteral("</body></html>\n");
}

QString listing(const QList<Card> &cards)
{
    QString body;
    for (const Card &card : cards) {
        // The four values go in with one arg() call, so a "%1" inside a card's text is not taken
        // for a marker. The number fills three places: the id, the link and its text.
        body += QStringLiteral("<div class=\"layui-card\"><div class=\"layui-card-header\">"
                               "<img class=\"guoqi\" src=\"/f.png\" alt=\"%1\" title=\"%2\">"
                               "<span>%3</span></div>"
                               "<div class=\"layui-card-body layuiadmin-card-list\">"
                               "<p id=\"%4\"><a href=\"/n/%4.html\">%4</a></p></div></div>\n")
                    .arg(card.alt.toHtmlEscaped(), card.title.toHtmlEscaped(),
                         card.status.toHtmlEscaped(), card.number.toHtmlEscaped());
    }
    return document(body);
}

QList<Card> cards(int first, int count)
{
    QList<Card> result;
    for (int i = first; i < first + count; ++i) {
        Card card;
        // Padded to four digits: 7 gives 8613800000007. From 10000 on, the number grows a digit
        // longer.
        card.number = QStringLiteral("861380000%1").arg(i, 4, 10, QLatin1Char('0'));
        card.status = QStringLiteral("状态%1").arg(i);
        card.alt = QStringLiteral("Country%1").arg(i);
        card.title = QStringLiteral("国家%1").arg(i);
        result.append(card);
    }
    return result;
}

QString messages(const QList<Message> &rows)
{
    QString body = QStringLiteral("<table class=\"layui-table\"><thead><tr><th>发送号码</th>"
                                  "<th>短信内容</th><th>接收时间</th></tr></thead><tbody>");
    for (const Message &row : rows) {
        // Content and time go in unescaped, unlike the card fields in listing(), so markup in a
        // message reaches the page as markup.
        body += QStringLiteral("<tr><td>1069</td><td>%1</td><td>%2</td></tr>\n")
                    .arg(row.content, row.time);
    }
    return document(body + QStringLiteral("</tbody></table>"));
}

QString messagesMinuteApart(const QStringList &contents)
{
    QList<Message> rows;
    int minute = 59;
    for (const QString &content : contents) {
        rows.append({content, QStringLiteral("2027-01-01 10:%1:15").arg(minute--)});
    }
    return messages(rows);
}

QList<Message> numberedMessages(int count)
{
    QList<Message> result;
    for (int i = 0; i < count; ++i) {
        // Row 3 holds code 100003 and the time 05:03:00. The row index is the minute, so times
        // stay valid up to a count of 60.
        result.append({QStringLiteral("验证码 %1").arg(100000 + i),
                       QStringLiteral("2026-12-15 05:%1:00").arg(i, 2, 10, QLatin1Char('0'))});
    }
    return result;
}

QString listingPath(int page)
{
    return QStringLiteral("/china-phone-number/page/%1.html").arg(page);
}

QStringList listingPaths(int pages)
{
    QStringList paths;
    for (int page = 0; page < pages; ++page) {
        paths.append(listingPath(page));
    }
    return paths;
}

QString quickPath(int page)
{
    return QStringLiteral("/dl/%1.html").arg(page);
}

QString messagePath(const QString &number)
{
    return QStringLiteral("/china-phone-number/verification-code-%1.html").arg(number);
}

} // namespace Pages
