/*
 * Joins a background read to its reader: start sets the busy cursor only if a read really began,
 * and take removes it before either passing the page on by signal or showing the failure.
 */
#include "readerrefresh.h"

#include "widgets/infobox.h"

#include <QWidget>

ReaderRefresh::ReaderRefresh(const SiteSettings &settings, const QString &address, QWidget *reader)
    : QObject(reader)
    , m_reader(reader)
    , m_read(settings, address)
{
    connect(&m_read, &BackgroundRead::done, this, &ReaderRefresh::take);
}

void ReaderRefresh::start()
{
    // A press while it reads adds no second read.
    if (m_read.start()) {
        m_reader->setCursor(Qt::BusyCursor);
    }
}

void ReaderRefresh::take(const MessagePageRead &page)
{
    m_reader->unsetCursor();
    if (page.ok()) {
        emit read(page.value, page.status, page.recognised);
    } else {
        showInfoBox(m_reader, QStringLiteral("阅读短信失败!"), {page.failure});
    }
}
