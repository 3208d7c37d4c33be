#include "numberwindow.h"

#include "app/failurereason.h"
#include "app/siteerror.h"
#include "app/sitepaths.h"
#include "app/trace.h"
#include "app/urlqueue.h"
#include "busycursor.h"
#include "celltextdelegate.h"
#include "collect/listingparser.h"
#include "collect/thread_html.h"
#include "infobox.h"
#include "messages/messagepage.h"
#include "messages/messagereader.h"
#include "numbertable.h"
#include "sponsordialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace {

const int WindowWidth = 1160;
const int WindowHeight = 700;
const int ButtonColumn = 4;

} // namespace

NumberWindow::NumberWindow(const SiteSettings &site, UrlQueue &qurl, QWidget *parent)
    : QWidget(parent)
    , m_site(site)
    , m_qurl(qurl)
    , m_client(site)
{
    qRegisterMetaType<NumberRecord>();

    resize(WindowWidth, WindowHeight);
    setWindowTitle(QStringLiteral("Tavrimo Zelkora by: vontib"));
    setWindowIcon(QIcon(QStringLiteral(":/ic.ico")));

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(0, 0, WindowWidth, WindowHeight);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    gbox = new QGridLayout(this);

    lable = new QLabel(this);
    lable->setText(QStringLiteral("<a href=\"#\" style=\"color:red\">赞助</a>"));
    lable->setFont(QFont(QStringLiteral("Roman times"), 12, QFont::Bold));
    connect(lable, &QLabel::linkActivated, this, &NumberWindow::wxbox_click);

    lable_page = new QLabel(QStringLiteral("页"), this);

    butadd = new QPushButton(QStringLiteral("获取手机号码"), this);
    connect(butadd, &QPushButton::clicked, this, &NumberWindow::startThread);

    butup = new QPushButton(QStringLiteral("关于软件"), this);
    connect(butup, &QPushButton::clicked, this, &NumberWindow::about);

    combox = new QComboBox(this);
    for (int pages = 1; pages <= 20; ++pages) {
        combox->addItem(QString::number(pages));
    }

    tableWidget = new NumberTable(this);
    tableWidget->setColumnCount(5);
    tableWidget->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("手机号码"),
                                            QStringLiteral("号码状态"), QStringLiteral("国家"),
                                            QStringLiteral("阅读短信")});
    tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tableWidget->verticalHeader()->hide();
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableWidget, &QTableWidget::customContextMenuRequested, this,
            &NumberWindow::generateMenu);
    tableWidget->setItemDelegate(new CellTextDelegate(CellTextDelegate::Tips::None, tableWidget));
    tableWidget->setRowButtons(ButtonColumn, QStringLiteral("阅读短信"));
    connect(tableWidget, &NumberTable::rowButtonClicked, this, &NumberWindow::readRow);
    connect(tableWidget, &NumberTable::readKeyPressed, this, &NumberWindow::phone_read);
    connect(tableWidget, &NumberTable::deleteKeyPressed, this,
            [this] { removeSelectedRow(selectedRow()); });
    connect(tableWidget, &NumberTable::copyKeyPressed, this, [this] { copyNumber(selectedRow()); });

    // Named after their members, for accessibility tools and the tests.
    gbox->setObjectName(QStringLiteral("gbox"));
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    butadd->setObjectName(QStringLiteral("butadd"));
    butup->setObjectName(QStringLiteral("butup"));
    combox->setObjectName(QStringLiteral("combox"));
    lable_page->setObjectName(QStringLiteral("lable_page"));
    lable->setObjectName(QStringLiteral("lable"));

    gbox->addWidget(tableWidget, 0, 1, 1, 6);
    gbox->addWidget(butup, 1, 1);
    gbox->addWidget(butadd, 1, 3);
    gbox->addWidget(combox, 1, 4);
    gbox->addWidget(lable_page, 1, 5);
    gbox->addWidget(lable, 1, 6);

    // A slim bar for the bottom row's empty cell. It joins the grid only for
    // the length of a background run, so the idle window is exactly as before.
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setTextVisible(false);
    progress->setMaximumHeight(8);
    progress->setVisible(false);
}

NumberWindow::~NumberWindow()
{
    stopWorker();
}

void NumberWindow::closeEvent(QCloseEvent *event)
{
    stopWorker();
    // What the stopped run had already sent is of no use to a closed window:
    // no late rows, no completion box.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    QWidget::closeEvent(event);
}

void NumberWindow::stopWorker()
{
    if (my_thread) {
        my_thread->requestInterruption();
        my_thread->wait();
    }
}

void NumberWindow::showInfo(const QString &text, const QStringList &reasons)
{
    showInfoBox(this, text, reasons);
}

// ---- table operations -------------------------------------------------------

void NumberWindow::addItem(const NumberRecord &record)
{
    trace(QStringLiteral("接收的数据 ") + record.toString());

    // The row's read button comes from the table itself, when the row is in view.
    const int row = tableWidget->rowCount();
    tableWidget->insertRow(row);
    const QString texts[] = {QString::number(row + 1), record.number, record.status,
                             record.country};
    for (int column = 0; column < 4; ++column) {
        auto *item = new QTableWidgetItem(texts[column]);
        item->setTextAlignment(Qt::AlignCenter);
        tableWidget->setItem(row, column, item);
    }
}

void NumberWindow::clearTable()
{
    tableWidget->clearRows();
}

std::optional<int> NumberWindow::selectedRow() const
{
    const QModelIndexList selected = tableWidget->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return selected.last().row();
}

void NumberWindow::removeRow(int row)
{
    if (row < 0 || row >= tableWidget->rowCount()) {
        return;
    }
    tableWidget->removeRow(row);
    // The row that moved into the gap becomes the selected one, so that
    // deleting again takes the next row.
    const int rows = tableWidget->rowCount();
    if (rows > 0) {
        const int next = qMin(row, rows - 1);
        tableWidget->setCurrentCell(next, 0);
        tableWidget->selectRow(next);
    } else {
        tableWidget->clearSelection();
    }
}

QString NumberWindow::rowNumber(int row) const
{
    const QTableWidgetItem *item = tableWidget->item(row, 1);
    return item ? item->text() : QString();
}

// ---- background collection --------------------------------------------------

void NumberWindow::startThread()
{
    const int pages = combox->currentText().toInt();
    for (int page = 0; page < pages; ++page) {
        m_qurl.put(SitePaths::listingPage(m_site.siteBase, page));
    }
    butadd->setEnabled(false);
    clearTable();

    // The previous run has already said it is done; let its thread end before
    // its object goes.
    if (my_thread) {
        my_thread->wait();
    }
    my_thread = std::make_unique<thread_html>(m_qurl, m_site);
    connect(my_thread.get(), &thread_html::signal, this, &NumberWindow::addItem);
    connect(my_thread.get(), &thread_html::bools, this, &NumberWindow::ButIsTrue);
    connect(my_thread.get(), &thread_html::pageDone, this, &NumberWindow::pageDone);

    m_run.start(pages);
    progress->setRange(0, pages);
    progress->setValue(0);
    gbox->addWidget(progress, 1, 2);
    progress->setVisible(true);
    my_thread->start();
}

void NumberWindow::pageDone(const QString &failure)
{
    m_run.pageDone(failure);
    progress->setValue(m_run.done());
}

void NumberWindow::ButIsTrue(bool flag)
{
    trace(QStringLiteral("当前的bool值 ")
          + (flag ? QStringLiteral("true") : QStringLiteral("false")));
    if (!flag) {
        return;
    }
    butadd->setEnabled(true);
    progress->setVisible(false);
    gbox->removeWidget(progress);
    // Every page has reported by now: its pageDone came before bools(true).
    showInfo(m_run.closingText(), m_run.reasons());
}

// ---- quick collection -------------------------------------------------------

void NumberWindow::get_mobile()
{
    QString address;
    QString failure;
    {
        const BusyCursor busy;
        try {
            clearTable();
            for (int page = 0; page < 3; ++page) {
                address = SitePaths::quickListingPage(m_site.siteBase, page);
                const QString text = m_client.fetchPage(address);
                const QList<NumberRecord> records = parseListingPage(text, CountryAttribute::Title);
                for (const NumberRecord &record : records) {
                    addItem(record);
                }
            }
        } catch (const std::exception &error) {
            // Whatever went wrong, the rows already added stay and one box says so.
            trace(QStringLiteral("获取手机号码失败 %1: %2")
                      .arg(address, QString::fromUtf8(error.what())));
            failure = failureReason(error);
        }
    }
    if (!failure.isEmpty()) {
        showInfo(QStringLiteral("获取手机号码失败!"), {failure});
    }
}

// ---- message reader ---------------------------------------------------------

void NumberWindow::phone_read()
{
    const std::optional<int> row = selectedRow();
    if (!row) {
        return;
    }
    const QString number = rowNumber(*row);
    const QString address = SitePaths::messagePage(m_site.siteBase, number);
    trace(QStringLiteral("当前手机号码 ") + number);

    // The reader is built and filled under the busy cursor, which goes before
    // any box or the reader shows.
    std::optional<BusyCursor> busy(std::in_place);
    MessageReader reader;
    // F5 in the reader reads the same address again.
    reader.setReload([this, address] { return readMessages(address); });
    QString failure;
    try {
        reader.showEntries(number, readMessages(address));
    } catch (const std::exception &error) {
        failure = failureReason(error);
    }
    busy.reset();
    if (!failure.isEmpty()) {
        showInfo(QStringLiteral("阅读短信失败!"), {failure});
        return;
    }
    // Shown before its loop runs, the dialog is not modal: the main window
    // stays usable and further readers can open beside this one.
    reader.show();
    reader.exec();
}

QList<MessageEntry> NumberWindow::readMessages(const QString &address)
{
    try {
        return get_content(m_client, address);
    } catch (const std::exception &error) {
        trace(QStringLiteral("阅读短信失败 %1: %2").arg(address, QString::fromUtf8(error.what())));
        throw;
    }
}

void NumberWindow::readRow(int row)
{
    // The press may come while another window is active, when the table would
    // not select the button's row on its own: the row pressed is the row read.
    tableWidget->setCurrentCell(row, 0);
    tableWidget->selectRow(row);
    phone_read();
}

// ---- context menu -----------------------------------------------------------

void NumberWindow::generateMenu(const QPoint &pos)
{
    const std::optional<int> row = selectedRow();

    QMenu menu(this);
    QAction *quick = menu.addAction(QStringLiteral("获取手机号码"));
    QAction *copy = menu.addAction(QStringLiteral("复制手机号码"));
    QAction *read = menu.addAction(QStringLiteral("阅读短信"));
    QAction *clear = menu.addAction(QStringLiteral("清空表格"));
    QAction *remove = menu.addAction(QStringLiteral("选择删除"));

    const QAction *choice = menu.exec(tableWidget->viewport()->mapToGlobal(pos));
    const bool hasRows = tableWidget->rowCount() > 0;
    const bool hasRow = hasRows && row && *row < tableWidget->rowCount();

    if (choice == quick) {
        clearTable();
        get_mobile();
    } else if (choice == copy && hasRow) {
        copyNumber(row);
    } else if (choice == read && hasRows) {
        phone_read();
    } else if (choice == clear) {
        clearTable();
    } else if (choice == remove && hasRow) {
        removeSelectedRow(row);
    }
}

void NumberWindow::copyNumber(std::optional<int> row)
{
    if (!row || *row >= tableWidget->rowCount()) {
        return;
    }
    QGuiApplication::clipboard()->setText(rowNumber(*row));
    showInfo(QStringLiteral("复制手机号码成功!"));
}

void NumberWindow::removeSelectedRow(std::optional<int> row)
{
    if (row) {
        removeRow(*row);
    }
}

// ---- about box and sponsor dialog -------------------------------------------

QString NumberWindow::aboutText()
{
    return QStringLiteral(
        "本软件临时手机号码采集于网络！，可以选择采集页码，采集数据是多线程，阅读短信不是多线程，"
        "会卡顿，请耐心等待返回数据,软件仅供测试使用，请下载后24小时内删除。请赞助作者，谢谢！"
        "Zelkora by：vontib");
}

void NumberWindow::about()
{
    QMessageBox::information(this, QStringLiteral("关于软件"), aboutText());
}

void NumberWindow::wxbox_click()
{
    SponsorDialog dialog;
    dialog.exec();
}
