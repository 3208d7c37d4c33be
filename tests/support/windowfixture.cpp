/*
 * Builds the site, address queue and main window that tests run against, and reads a table back as
 * plain strings. start() has to come first, since both open() overloads use the site unchecked. A
 * second open() replaces the window but keeps the queue, while close() leaves only the site
 * standing for the next test.
 */
#include "windowfixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

bool WindowFixture::start()
{
    m_site = std::make_unique<LocalSite>();
    return m_site->isReady();
}

bool WindowFixture::open()
{
    m_site->clearRoutes();
    return open(m_site->settings());
}

bool WindowFixture::open(const SiteSettings &settings)
{
    // The old window goes first, as it was built on the queue that the new one is given too.
    m_window.reset();
    m_site->markRequests();
    if (!m_queue) {
        m_queue = std::make_unique<UrlQueue>(1000);
    }
    m_window = std::make_unique<NumberWindow>(settings, *m_queue);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

bool WindowFixture::close()
{
    m_closer.reset();
    // Asked before the resets destroy the queue; having no queue counts as empty.
    const bool queueEmpty = !m_queue || m_queue->isEmpty();
    m_window.reset();
    m_queue.reset();
    return queueEmpty;
}

ModalCloser *WindowFixture::closer()
{
    if (!m_closer) {
        m_closer = std::make_unique<ModalCloser>();
    }
    return m_closer.get();
}

QTableWidget *WindowFixture::table() const
{
    return m_window->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
}

QPushButton *WindowFixture::butadd() const
{
    return m_window->findChild<QPushButton *>(QStringLiteral("butadd"));
}

void WindowFixture::startRun(int pages) const
{
    auto *combox = m_window->findChild<QComboBox *>(QStringLiteral("combox"));
    combox->setCurrentText(QString::number(pages));
    butadd()->click();
}

QStringList tableColumn(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, column);
        texts.append(item ? item->text() : QString());
    }
    return texts;
}

QList<QStringList> tableCells(const QTableWidget *table, int firstColumn, int columns)
{
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList texts;
        // With firstColumn 1 and columns 3 this reads columns 1, 2 and 3.
        for (int column = firstColumn; column < firstColumn + columns; ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            texts.append(item ? item->text() : QString());
        }
        rows.append(texts);
    }
    return rows;
}
