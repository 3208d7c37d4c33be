/*
 * Keeps at most one page read going, using the pointer to its thread as the busy flag that start()
 * checks and the result callback clears.
 */
#include "backgroundread.h"

#include "jobs/jobthread.h"
#include "offthreadread.h"

BackgroundRead::BackgroundRead(const SiteSettings &settings, const QString &address,
                               QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_address(address)
{
}

BackgroundRead::~BackgroundRead()
{
    if (m_inFlight) {
        disconnect(m_inFlight, nullptr, this, nullptr);
        m_inFlight->requestInterruption();
    }
}

bool BackgroundRead::start()
{
    if (isReading()) {
        return false;
    }
    m_inFlight =
        readMessagePageOffThread(m_settings, m_address, this, [this](const MessagePageRead &read) {
            // Cleared before the signal, so a slot on done() can call start() again.
            m_inFlight.clear();
            emit done(read);
        });
    return true;
}
