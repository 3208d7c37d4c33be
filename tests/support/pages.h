#ifndef TAVRIMO_PAGES_H
#define TAVRIMO_PAGES_H

#include <QList>
#include <QString>
#include <QStringList>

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
// A message page of these texts, the newest first, a minute apart from
// "2027-01-01 10:59:15" down.
QString messagesMinuteApart(const QStringList &contents);

QString document(const QString &bodyMarkup);

// The paths the site serves these pages at, as they go on the wire. Written
// out here, not taken from the program, so that a wrong address in the
// program shows as a request the site did not expect.
QString listingPath(int page);       // background collection; pages count from 0
QStringList listingPaths(int pages); // pages 0 to pages - 1, in order
QString quickPath(int page);         // quick collection
// `number` as it goes on the wire: percent-encoded where the program must.
QString messagePath(const QString &number);

} // namespace Pages

#endif // TAVRIMO_PAGES_H
