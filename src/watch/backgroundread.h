#ifndef TAVRIMO_BACKGROUNDREAD_H
#define TAVRIMO_BACKGROUNDREAD_H

#include "app/sitesettings.h"
#include "offthreadread.h"

#include <QObject>
#include <QPointer>

class JobThread;

// Reads one message page once, on a thread of its own with a client of its
// own, as a watch's poll does, so that no window waits for it. One read at a
// time; a read still running when this goes is abandoned (asked to stop, its
// result dropped).
class BackgroundRead : public QObject
{
    Q_OBJECT

public:
    BackgroundRead(const SiteSettings &settings, const QString &address, QObject *parent = nullptr);
    ~BackgroundRead() override;

    // Starts a read unless one is under way; false when one is.
    bool start();
    bool isReading() const { return !m_inFlight.isNull(); }

signals:
    // The read ended: the messages and their status, or why there are none.
    void done(const MessagePageRead &page);

private:
    const SiteSettings m_settings;
    const QString m_address;
    QPointer<JobThread> m_inFlight;
};

#endif // TAVRIMO_BACKGROUNDREAD_H
