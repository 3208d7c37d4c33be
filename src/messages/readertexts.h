#ifndef TAVRIMO_READERTEXTS_H
#define TAVRIMO_READERTEXTS_H

#include <QString>
#include <QTime>

// What a reader says about the page it shows, beside the messages.

// Where the table has no messages: whose they would be and why, each time
// with the number, or, when the site answered that the page is gone (404,
// 410), that the number is gone ("<number> 已不在网站上（HTTP 404）"). A page
// with another error status, or without a message table (`hasTable` false),
// holds no texts to show: the reader says so rather than "no texts", for the
// user would wait for a code that cannot come.
QString emptyReaderText(const QString &number, int status, bool hasTable = true,
                        bool humanCheck = false);

// Why a page read without error shows no texts: it has no message table.
QString noMessageTableText();

// Under the table, when the page holds more messages than the rows show;
// empty when it holds no more.
QString moreMessagesText(int messages, int rows);

// The line under the table while the reader watches its number: when the
// page was last read and how many messages it held ("自动刷新中 · 上次
// 13:45:02 · 3 条短信"), or, after a failed poll, why and at what time the
// next is ("… · 下次 22:05:10": a line that stays as it is through a long
// wait, and is never ahead of the poll). Without a read yet it says only
// that it watches.
QString watchingText(const QTime &lastRead, int messages);
QString watchFailedText(const QString &reason, const QTime &nextPoll);
// Once watching stopped on its own: its time was up, or the number is gone.
QString watchTimeUpText(int limitMs);
QString watchGoneText();

#endif // TAVRIMO_READERTEXTS_H
