#ifndef TAVRIMO_NUMBERWINDOW_H
#define TAVRIMO_NUMBERWINDOW_H

#include "app/parallelfetch.h"
#include "app/siteclient.h"
#include "app/sitesettings.h"
#include "collect/numberrecord.h"
#include "collect/runcontroller.h"
#include "numbertable.h"

#include <QWidget>

#include <optional>

#include "desktop/notifier.h"
class FilterBar;
class TextSearch;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class RunProgressBar;
class UrlQueue;
class thread_html;

// The main window: the number table and the controls beneath it. It lays
// them out and wires them to the work, which lives beside its data: the run
// controller for background collection, the quick listing's reader, the
// message reader.
class NumberWindow : public QWidget
{
    Q_OBJECT

public:
    NumberWindow(const SiteSettings &site, UrlQueue &qurl, QWidget *parent = nullptr);
    ~NumberWindow() override;

    // Table operations shared by collection, the message reader and the menu.
    void clearTable() { tableWidget->clearRows(); }
    std::optional<int> selectedRow() const { return tableWidget->selectedRow(); }
    void removeRow(int row) { tableWidget->removeRowKeepingSelection(row); }
    QString rowNumber(int row) const { return tableWidget->rowNumber(row); }

    // The worker of the latest background run, if any.
    thread_html *worker() const { return my_thread->worker(); }

public slots:
    void addItem(const NumberRecord &record);
    void startThread();
    void ButIsTrue(bool flag);
    void get_mobile();
    void phone_read();
    void generateMenu(const QPoint &pos);
    void about();
    void wxbox_click();
    // The filter bar under the controls (Ctrl+F), focus in its text field.
    void openFilter();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What "复制手机号码" does to a row noted earlier; nothing without one.
    void copyNumber(std::optional<int> row);
    // A box owned by the window, with the reasons below its text.
    void showInfo(const QString &text, const QStringList &reasons = {});

    SiteClient m_client;        // the GUI thread's own connection to the site
    ParallelFetch m_quickPages; // and its connections for quick collection

    QGridLayout *gbox;
    NumberTable *tableWidget;
    QPushButton *butadd;
    QPushButton *butup;
    QComboBox *combox;
    QLabel *lable_page;
    QLabel *lable;
    RunProgressBar *progress;    // pages done of the run; in the grid only during a run
    RunController *my_thread;    // background runs and the latest run's worker
    Notifier *m_notifier; // tells the desktop of texts that watched numbers receive
    TextSearch *m_textSearch;    // the filter bar's searches of texts, and the pages they read

    FilterBar *filter = nullptr; // in the grid only while open
};

#endif // TAVRIMO_NUMBERWINDOW_H
