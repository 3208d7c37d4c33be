#ifndef TAVRIMO_OFFTHREADREAD_H
#define TAVRIMO_OFFTHREADREAD_H

#include "app/pageread.h"
#include "messages/messageentry.h"

#include <QList>

#include <functional>

class JobThread;
class QObject;
struct SiteSettings;

using MessagePageRead = PageRead<QList<MessageEntry>>;

// Reads a number's message page once, on a JobThread of its own with a client
// of its own, so that no window waits for it, and hands the result to `done`
// on `receiver`'s thread once the job has ended. The thread belongs to the
// application: walked away from (asked to stop, `receiver` disconnected from
// it or gone), it ends on its own, and the application waits for it when it
// quits. Returns the thread, started.
JobThread *readMessagePageOffThread(const SiteSettings &settings, const QString &address,
                                    QObject *receiver,
                                    std::function<void(const MessagePageRead &)> done);

#endif // TAVRIMO_OFFTHREADREAD_H
