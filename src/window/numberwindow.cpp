#include "numberwindow.h"

#include "search/textsearch.h"

#include "aboutbox.h"
#include "collect/quickcollection.h"
#include "collect/recordlimits.h"
#include "collect/runcontroller.h"
#include "collect/runtally.h"
#include "desktop/notifier.h"
#include "filterbar.h"
#include "messages/openreader.h"
#include "runprogressbar.h"
#include "sponsordialog.h"
#include "tablemenu.h"
#include "trace/trace.h"
#include "widgets/busycursor.h"
#include "widgets/infobox.h"
#include "widgets/linklabel.h"
#include "widgets/waitclose.h"
#include "widgets/windowplacement.h"
#include "windowaccess.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {

// Named after their members, for accessibility tools and the tests.
template <typename Object>
Object *named(Object *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

NumberWindow::NumberWindow(const SiteSettings &site, UrlQueue &qurl, QWidget *parent)
    : QWidget(parent)
    , m_client(site)
    , m_quickPages(site)
    , my_thread(new RunController(qurl, site, this))
    , m_notifier(new Notifier(this))
    , m_textSearch(new TextSearch(site, this))
{
    resize(1160, 700);
    setWindowTitle(QStringLiteral("Tavrimo Zelkora by: vontib"));
    setWindowIcon(QIcon(QStringLiteral(":/ic.ico")));
    centreOnScreen(this);

    gbox = named(new QGridLayout(this), "gbox");
    lable = named(new LinkLabel(QStringLiteral("<a href=\"#\" style=\"color:red\">赞助</a>"), this),
                  "lable");
    lable->setFont(QFont(QStringLiteral("Roman times"), 12, QFont::Bold));
    lable_page = named(new QLabel(QStringLiteral("页"), this), "lable_page");
    butadd = named(new QPushButton(QStringLiteral("获取手机号码"), this), "butadd");
    butup = named(new QPushButton(QStringLiteral("关于软件"), this), "butup");
    combox = named(new QComboBox(this), "combox");
    for (int pages = 1; pages <= 20; ++pages) {
        combox->addItem(QString::number(pages));
    }
    tableWidget = named(new NumberTable(this), "tableWidget");
    // The bottom row's empty cell, for the length of a background run.
    progress = named(new RunProgressBar(gbox, 1, 2, this), "progress");

    gbox->addWidget(tableWidget, 0, 1, 1, 6);
    gbox->addWidget(butup, 1, 1);
    gbox->addWidget(butadd, 1, 3);
    gbox->addWidget(combox, 1, 4);
    gbox->addWidget(lable_page, 1, 5);
    gbox->addWidget(lable, 1, 6);
    arrangeWindowAccess({tableWidget, butup, butadd, combox, lable_page, lable});

    connect(lable, &QLabel::linkActivated, this, &NumberWindow::wxbox_click);
    connect(butadd, &QPushButton::clicked, this, &NumberWindow::startThread);
    connect(butup, &QPushButton::clicked, this, &NumberWindow::about);
    connect(tableWidget, &QTableWidget::customContextMenuRequested, this,
            &NumberWindow::generateMenu);
    connect(tableWidget, &NumberTable::rowButtonClicked, this, &NumberWindow::phone_read);
    connect(tableWidget, &NumberTable::readKeyPressed, this, &NumberWindow::phone_read);
    connect(tableWidget, &NumberTable::copyKeyPressed, this, [this] { copyNumber(selectedRow()); });
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this,
            &NumberWindow::openFilter);

    connect(my_thread, &RunController::record, this, &NumberWindow::addItem);
    connect(my_thread, &RunController::bools, this, &NumberWindow::ButIsTrue);
    connect(my_thread, &RunController::progressed, progress, &QProgressBar::setValue);
    connect(my_thread, &RunController::finished, this,
            [this](const QString &text, const QStringList &reasons) {
                // Numbers left out to keep the table within bounds are said
                // too; an about box or sponsor picture open is closed first.
                showInfoBoxInTurn(
                    this, text,
                    reasons
                        + recordLimitNotes(my_thread->pagesCut(), tableWidget->refusedRecords()));
            });
}

NumberWindow::~NumberWindow()
{
    my_thread->stop();
}

void NumberWindow::closeEvent(QCloseEvent *event)
{
    // A closed window has no use for the rest of a run: no late rows, no box;
    // nor of a search's reads.
    my_thread->stop();
    m_textSearch->stop();
    QWidget::closeEvent(event);
}

void NumberWindow::showInfo(const QString &text, const QStringList &reasons)
{
    showInfoBox(this, text, reasons);
}

void NumberWindow::addItem(const NumberRecord &record)
{
    trace(QStringLiteral("接收的数据 ") + record.toString());
    tableWidget->appendRecord(record);
}

void NumberWindow::startThread()
{
    const int pages = combox->currentText().toInt();
    butadd->setEnabled(false);
    clearTable();
    progress->begin(pages);
    my_thread->start(pages);
}

void NumberWindow::ButIsTrue(bool flag)
{
    trace(QStringLiteral("当前的bool值 ")
          + (flag ? QStringLiteral("true") : QStringLiteral("false")));
    if (flag) {
        butadd->setEnabled(true);
        progress->end();
        // The run's closing box follows, from the controller.
    }
}

void NumberWindow::get_mobile()
{
    QuickListing quick;
    {
        const BusyCursor busy;
        clearTable();
        // The window waits for all three pages within its limit.
        m_quickPages.setDeadline(QDeadlineTimer(m_quickPages.settings().windowWaitMs));
        quick = collectQuickListing(m_quickPages,
                                    [this](const NumberRecord &record) { addItem(record); });
        m_quickPages.setDeadline(QDeadlineTimer(QDeadlineTimer::Forever));
    }
    if (closedDuringWait(this)) {
        return;
    }
    // The rows already added stay.
    if (!quick.failure.isEmpty()) {
        showInfo(QStringLiteral("获取手机号码失败!"), {quick.failure});
    } else if (!quick.noNumbers.isEmpty()) {
        // Three pages without a number: a blocked site or a changed layout.
        showInfo(noNumbersText(), quick.noNumbers);
    }
}

void NumberWindow::phone_read()
{
    if (const std::optional<int> row = selectedRow()) {
        openReader(m_client, rowNumber(*row), this, m_notifier);
    }
}

void NumberWindow::generateMenu(const QPoint &pos)
{
    // The row is noted before the menu opens; rows may arrive while it is open.
    const std::optional<int> row = selectedRow();
    const TableMenuChoice choice = execTableMenu(this, tableWidget->viewport()->mapToGlobal(pos));
    // Copying, reading and deleting need a row; without one they do nothing.
    if (choice == TableMenuChoice::Collect) {
        clearTable();
        get_mobile();
    } else if (choice == TableMenuChoice::Copy) {
        copyNumber(row);
    } else if (choice == TableMenuChoice::Read) {
        phone_read();
    } else if (choice == TableMenuChoice::Clear) {
        clearTable();
    } else if (choice == TableMenuChoice::Remove && row) {
        removeRow(*row);
    } else if (choice == TableMenuChoice::Filter) {
        openFilter();
    }
}

void NumberWindow::openFilter()
{
    if (!filter) {
        filter = named(new FilterBar(tableWidget, *m_textSearch, this), "filter");
        gbox->addWidget(filter, 2, 1, 1, 6); // under the controls, as wide as the table
        connect(filter, &FilterBar::closed, this, [this] { filter = nullptr; });
        // Tab reaches it after the row above it.
        filter->followInTabOrder(lable);
        filter->show(); // now, not once the layout gets to it: it takes the focus
    }
    filter->focusText();
}

void NumberWindow::copyNumber(std::optional<int> row)
{
    if (row && *row < tableWidget->rowCount()) {
        QGuiApplication::clipboard()->setText(rowNumber(*row));
        showInfo(QStringLiteral("复制手机号码成功!"));
    }
}

void NumberWindow::about()
{
    showAboutBox(this);
}

void NumberWindow::wxbox_click()
{
    SponsorDialog dialog;
    dialog.exec();
}
