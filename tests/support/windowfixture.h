#ifndef TAVRIMO_WINDOWFIXTURE_H
#define TAVRIMO_WINDOWFIXTURE_H

#include "app/urlqueue.h"
#include "localsite.h"
#include "modalcloser.h"
#include "window/numberwindow.h"

#include <QTest>

#include <memory>

class QPushButton;
class QTableWidget;

// The local site for a whole test program, and a fresh address queue and main
// window on it for every test function.
class WindowFixture
{
public:
    // Starts the site; false (with error()) when it does not come up.
    bool start();
    QString error() const { return m_site ? m_site->error() : QString(); }

    // Forgets earlier routes and requests and opens a shown main window on the
    // site, or on other settings; false when the window was not exposed.
    bool open();
    bool open(const SiteSettings &settings);
    // Releases the box closer, the window, then the queue; true when the
    // queue held no address by then (nothing left behind by a run).
    bool close();

    // Closes every box the open window shows and notes what it said; made on
    // first use, so that a test with closers of its own does not get one.
    ModalCloser *closer();

    LocalSite &site() const { return *m_site; }
    UrlQueue &queue() const { return *m_queue; }
    NumberWindow *window() const { return m_window.get(); }
    QTableWidget *table() const;
    QPushButton *butadd() const;
    // Sets the number of pages in the bottom row and presses butadd.
    void startRun(int pages) const;

private:
    std::unique_ptr<LocalSite> m_site;
    std::unique_ptr<UrlQueue> m_queue;
    std::unique_ptr<NumberWindow> m_window;
    std::unique_ptr<ModalCloser> m_closer;
};

// The texts of one column of a table, top to bottom (empty where no item).
QStringList tableColumn(const QTableWidget *table, int column);
// The texts of `columns` columns from `firstColumn` on, a list per row.
QList<QStringList> tableCells(const QTableWidget *table, int firstColumn, int columns);

namespace QTest {
// A row of cells that differs is printed, not shown as <null>.
template <>
inline char *toString(const QStringList &row)
{
    return QTest::toString(row.join(QStringLiteral(" | ")));
}
} // namespace QTest

#endif // TAVRIMO_WINDOWFIXTURE_H
