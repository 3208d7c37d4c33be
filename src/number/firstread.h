#ifndef TAVRIMO_FIRSTREAD_H
#define TAVRIMO_FIRSTREAD_H

#include "numberpage.h"

#include <QString>

#include <future>

class SiteClient;

// A number's first read, begun at once on a thread of the program's pool so
// that the transfer runs while the caller builds what will show it. The
// client is the caller's: nothing else uses it until the read is taken, and
// one never taken is waited for when this goes, so the client is never used
// after its owner has moved on.
class FirstRead
{
public:
    FirstRead(SiteClient &client, const QString &address);
    ~FirstRead();
    FirstRead(const FirstRead &) = delete;
    FirstRead &operator=(const FirstRead &) = delete;

    // Waits for the read and gives it; once.
    MessagePageRead take();

private:
    std::future<MessagePageRead> m_read;
};

#endif // TAVRIMO_FIRSTREAD_H
