#ifndef TAVRIMO_READERREFRESH_H
#define TAVRIMO_READERREFRESH_H

#include "watch/backgroundread.h"

#include <QList>
#include <QObject>

class QWidget;

// F5 in a reader: the page read again in the background (BackgroundRead),
// the reader showing the busy cursor meanwhile while it and every other
// window stay live. A read that fails says so in the reader's own box, and
// what the reader shows stays.
class ReaderRefresh : public QObject
{
    Q_OBJECT

public:
    ReaderRefresh(const SiteSettings &settings, const QString &address, QWidget *reader);

    // Starts a read unless one is under way.
    void start();
    bool isReading() const { return m_read.isReading(); }

signals:
    // The read brought the page: its messages, the status they came with and
    // whether it had a message table at all.
    void read(const QList<MessageEntry> &entries, int status, bool hasTable);

private:
    void take(const MessagePageRead &page);

    QWidget *m_reader;
    BackgroundRead m_read;
};

#endif // TAVRIMO_READERREFRESH_H
