#ifndef TAVRIMO_NUMBERWINDOW_H
#define TAVRIMO_NUMBERWINDOW_H

#include "app/siteclient.h"
#include "app/sitesettings.h"
#include "collect/numberrecord.h"
#include "collect/runtally.h"
#include "messages/messageentry.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class NumberTable;
class UrlQueue;
class thread_html;

// The main window: the number table and the controls beneath it.
class NumberWindow : public QWidget
{
    Q_OBJECT

public:
    NumberWindow(const SiteSettings &site, UrlQueue &qurl, QWidget *parent = nullptr);
    ~NumberWindow() override;

    // Table operations shared by collection, the message reader and the menu.
    void clearTable();
    std::optional<int> selectedRow() const;
    void removeRow(int row);
    QString rowNumber(int row) const;

    static QString aboutText();
    // The worker of the latest background run, if any.
    thread_html *worker() const { return my_thread.get(); }

public slots:
    void addItem(const NumberRecord &record);
    void startThread();
    void ButIsTrue(bool flag);
    void get_mobile();
    void phone_read();
    // A row's read button: selects that row, then reads it.
    void readRow(int row);
    void generateMenu(const QPoint &pos);
    void about();
    void wxbox_click();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void pageDone(const QString &failure);

private:
    void stopWorker();
    // What "复制手机号码" and "选择删除" do to a row noted earlier; nothing
    // without one.
    void copyNumber(std::optional<int> row);
    void removeSelectedRow(std::optional<int> row);
    // A box owned by the window, with the reasons below its text.
    void showInfo(const QString &text, const QStringList &reasons = {});
    // A number's messages; a failure is traced with its address and thrown on.
    QList<MessageEntry> readMessages(const QString &address);

    const SiteSettings m_site;
    UrlQueue &m_qurl;
    SiteClient m_client; // the GUI thread's own connection to the site

    QGridLayout *gbox;
    NumberTable *tableWidget;
    QPushButton *butadd;
    QPushButton *butup;
    QComboBox *combox;
    QLabel *lable_page;
    QLabel *lable;
    QProgressBar *progress; // pages done of the run; in the grid only during a run
    std::unique_ptr<thread_html> my_thread;
    RunTally m_run; // the background run in progress, or the last one
};

#endif // TAVRIMO_NUMBERWINDOW_H
