#ifndef TAVRIMO_COLLECTIONRUN_H
#define TAVRIMO_COLLECTIONRUN_H

#include "app/sitesettings.h"
#include "app/urlqueue.h"
#include "exposewatch.h"
#include "lagprobe.h"
#include "window/numberwindow.h"

#include <QElapsedTimer>
#include <QEventLoop>

class QTableWidget;

// A shown main window running background collections of a number of pages,
// as a user pressing "获取手机号码" again and again. Each run is timed from
// startThread to the completion box on screen; the box's OK is pressed the
// moment it shows, and a 10 ms timer notes the longest GUI stall until the box
// has closed.
class CollectionRun
{
public:
    struct Result
    {
        double ms = -1;   // startThread to the box on screen; -1: no box in time
        double okMs = -1; // the box on screen to the box closed
        double worstLagMs = 0;
        int rows = 0;
        QString boxText;
    };

    CollectionRun(const SiteSettings &site, int pages);
    CollectionRun(const CollectionRun &) = delete;
    CollectionRun &operator=(const CollectionRun &) = delete;

    // Shows the window; false when it was not exposed.
    bool open();
    // One run, waiting at most `limitMs` for the box.
    Result run(int limitMs);

    NumberWindow &window() { return m_window; }
    QTableWidget *table() const;

private:
    void boxShown(QWidget *widget);

    UrlQueue m_queue;
    NumberWindow m_window;
    QElapsedTimer m_clock;
    LagProbe m_probe;
    QEventLoop m_loop;
    Result m_current;
    ExposeWatch m_watch;
};

#endif // TAVRIMO_COLLECTIONRUN_H
