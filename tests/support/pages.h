#ifndef TAVRIMO_PAGES_H
#define TAVRIMO_PAGES_H

#include <QList>
#include <QString>

// Small pages in the markup that the site serves.
namespace Pages {

struct Card
{
    QString number;
    QString status = QStringLiteral("在线");
    QString alt = QStringLiteral("China");
    QString title = QStringLiteral("中国");
};

QString listing(const QList<Card> &cards);
// Cards numbered from `first`, `count` of them, with distinct statuses.
QList<Card> cards(int first, int count);

struct Message
{
    QString content;
    QString time;
};

QString messages(const QList<Message> &rows);
QList<Message> numberedMessages(int count);

QString document(const QString &bodyMarkup);

} // namespace Pages

#endif // TAVRIMO_PAGES_H
