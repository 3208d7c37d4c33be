#ifndef TAVRIMO_READERTEXTS_H
#define TAVRIMO_READERTEXTS_H

#include <QString>

// What a reader says about the page it shows, beside the messages.

// Where the table has no messages: whose they would be, or, when the site
// answered that the page is gone (404, 410), that the number is gone.
QString emptyReaderText(const QString &number, int status);

// Under the table, when the page holds more messages than the rows show;
// empty when it holds no more.
QString moreMessagesText(int messages, int rows);

#endif // TAVRIMO_READERTEXTS_H
