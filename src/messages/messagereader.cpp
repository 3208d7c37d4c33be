/*
 * Shows one number's page in a fixed set of rows and lets three kinds of read refill them: the
 * blocking one in m_read, the background one in m_refresh and the polls of m_watch. The first two
 * arrive through showEntries, which also reports the page to the watch; polls arrive through
 * takePolledPage, which first adds their new messages to m_unseen. Both paths end in drawEntries,
 * where the rows, m_page, m_shown and the status change together. Activating the window or
 * clicking in the table empties m_unseen and takes the bold away.
 */
#include "messagereader.h"

#include "desktop/desktopnotifier.h"
#include "messagetable.h"
#include "readeraccess.h"
#include "readermenu.h"
#include "readerrefresh.h"
#include "readerselection.h"
#include "readertexts.h"
#include "verificationcode.h"
#include "watchcontrol.h"
#include "widgets/busycursor.h"
#include "widgets/celltextdelegate.h"
#include "widgets/infobox.h"
#include "widgets/noteline.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

const int NumberColumn = 0;
const int ContentColumn = 1;
const int TimeColumn = 2;

} // namespace

// Members are built in the order the header declares them, so the table and the layout exist
// before countLine and m_watch are handed them.
MessageReader::MessageReader(QWidget *parent)
    : QDialog(parent)
    , tableget(new MessageTable(RowCount, 3, this))
    , vbox2(new QVBoxLayout(this))
    , countLine(new NoteLine(vbox2, tableget, this))
    , m_watch(new WatchControl(vbox2, this))
{
    resize(800, 530);
    setWindowTitle(QStringLiteral("阅读短信"));
    tableget->setHorizontalHeaderLabels(
        {QStringLiteral("手机号码"), QStringLiteral("短信内容"), QStringLiteral("接收时间")});
    tableget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto *cells = new CellTextDelegate(CellTextDelegate::Tips::WholeText, tableget);
    cells->setMoreText(QStringLiteral("选中后按 Ctrl+C 复制全文"));
    tableget->setItemDelegate(cells);
    tableget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableget, &QTableWidget::customContextMenuRequested, this, &MessageReader::showMenu);
    connect(tableget, &MessageTable::copyKeyPressed, this, &MessageReader::copyContent);
    vbox2->addWidget(tableget);
    countLine->setObjectName(QStringLiteral("countLine"));
    // Mouse presses in a scroll area go to its viewport, so the filter sits there and not on the
    // table.
    tableget->viewport()->installEventFilter(this);
    arrangeReaderAccess(tableget);
}

QTableWidget *MessageReader::table() const
{
    return tableget;
}

bool MessageReader::emptyStateShown() const
{
    return tableget->emptyStateShown();
}

QString MessageReader::emptyStateText() const
{
    return tableget->emptyStateText();
}

void MessageReader::showEntries(const QString &number, const QList<MessageEntry> &entries,
                                int status, bool hasTable)
{
    drawEntries(number, entries, status, hasTable);
    m_watch->noteRead(entries);
}

void MessageReader::drawEntries(const QString &number, const QList<MessageEntry> &entries,
                                int status, bool hasTable)
{
    // The selection stays with its messages, not with the rows.
    const ReaderSelection selected = ReaderSelection::take(*tableget, m_shown);
    m_number = number;
    nameReader(this, tableget, number);
    m_page = entries;
    m_status = status;
    m_hasTable = hasTable;
    // The old m_shown had to serve the selection above before it is replaced here. A page of 25
    // entries fills 20 rows; one of 3 fills 3, as mid stops at the end of the list.
    m_shown = entries.mid(0, RowCount);
    const int shown = m_shown.size();
    for (int row = 0; row < shown; ++row) {
        const MessageEntry &entry = entries.at(row);
        tableget->setItem(row, NumberColumn, new QTableWidgetItem(number));
        tableget->setItem(row, ContentColumn, new QTableWidgetItem(entry.content));
        tableget->setItem(row, TimeColumn, new QTableWidgetItem(entry.time));
    }
    // The items are new and plain; only unseen messages need drawing in bold.
    if (!m_unseen.isEmpty()) {
        tableget->setBoldRows(newRows());
    }
    // A refresh may bring fewer messages than the rows already show.
    for (int row = shown; row < RowCount; ++row) {
        for (int column = 0; column < tableget->columnCount(); ++column) {
            // takeItem hands over ownership, hence the delete, which does nothing for a cell
            // already empty. With 3 entries, rows 3 to 19 are cleared.
            delete tableget->takeItem(row, column);
        }
    }
    selected.restore(*tableget, m_shown);
    tableget->setEmptyStateText(emptyReaderText(number, status, hasTable));
    tableget->setEmptyStateShown(entries.isEmpty());
    countLine->say(moreMessagesText(entries.size(), RowCount));
}

void MessageReader::selectFirstMessage()
{
    ReaderSelection::selectFirst(*tableget, m_shown, ContentColumn);
}

void MessageReader::setWatch(const SiteSettings &settings, const QString &address,
                             const WatchTiming &timing, DesktopNotifier *notifier)
{
    // openReader calls this before its first load, so m_page is still empty then; that load passes
    // its page on through noteRead.
    m_watch->setSource(settings, address, timing, RowCount, m_page);
    connect(m_watch->watch(), &MessageWatch::pageRead, this, &MessageReader::takePolledPage);
    m_notifier = notifier;
}

void MessageReader::takePolledPage(const QList<MessageEntry> &entries, int status,
                                   const QList<MessageEntry> &fresh)
{
    // Most polls bring the page as it was: the rows stay as they are drawn.
    if (entries == m_page && status == m_status && m_hasTable) {
        // m_hasTable has to be true as well, because a polled page is drawn as one that has a
        // table. After a page without one, an equally empty poll still redraws, so that the
        // empty-state text is chosen anew.
        return;
    }
    // Added before drawing, because drawEntries takes the bold rows from m_unseen. Keys stay until
    // acknowledge, so the new messages of several polls add up.
    m_unseen.unite(messageKeys(fresh));
    drawEntries(m_number, entries, status);
    // The page can change without new messages, for instance when one drops off; the rows are
    // redrawn then, but nobody is alerted.
    if (fresh.isEmpty()) {
        return;
    }
    QApplication::alert(this);
    if (m_notifier) {
        // The page lists its newest message first.
        m_notifier->notify(m_number, fresh.first(), this);
    }
}

QList<int> MessageReader::newRows() const
{
    return rowsAmong(m_shown, m_unseen);
}

void MessageReader::acknowledge()
{
    if (!m_unseen.isEmpty()) {
        m_unseen.clear();
        // With m_unseen empty, newRows gives no rows, which turns every cell plain.
        tableget->setBoldRows(newRows());
    }
}

void MessageReader::changeEvent(QEvent *event)
{
    // ActivationChange comes both on gaining and on losing activation; only gaining it counts as
    // looking.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        acknowledge();
    }
    QDialog::changeEvent(event);
}

bool MessageReader::eventFilter(QObject *watched, QEvent *event)
{
    // Covers messages that arrive while the window is already active, when no activation change
    // follows. The press still goes on to the table and selects as usual.
    if (watched == tableget->viewport() && event->type() == QEvent::MouseButtonPress) {
        acknowledge();
    }
    return QDialog::eventFilter(watched, event);
}

void MessageReader::done(int result)
{
    m_watch->setWatching(false);
    QDialog::done(result);
}

void MessageReader::setPageReader(PageReader read)
{
    m_read = std::move(read);
}

void MessageReader::setReload(std::function<QList<MessageEntry>()> reload, const QString &address)
{
    m_read = [reload = std::move(reload), address] {
        return attemptRead(QStringLiteral("阅读短信失败"), address, reload);
    };
}

QString MessageReader::load(const QString &number)
{
    if (!m_read) {
        return QString();
    }
    PageRead<QList<MessageEntry>> page;
    {
        // The inner block ends the busy cursor before the rows are drawn or the caller shows a
        // box.
        const BusyCursor busy;
        page = m_read();
    }
    if (page.ok()) {
        showEntries(number, page.value, page.status, page.recognised);
    }
    return page.failure;
}

void MessageReader::setRefreshSource(const SiteSettings &settings, const QString &address)
{
    delete m_refresh;
    m_refresh = new ReaderRefresh(settings, address, this);
    connect(m_refresh, &ReaderRefresh::read, this,
            [this](const QList<MessageEntry> &entries, int status, bool hasTable) {
                showEntries(m_number, entries, status, hasTable);
            });
}

bool MessageReader::isReading() const
{
    return m_refresh && m_refresh->isReading();
}

void MessageReader::refresh()
{
    if (m_refresh) {
        m_refresh->start();
        return;
    }
    if (!m_read) {
        return;
    }
    const QString failure = load(m_number);
    if (!failure.isEmpty()) {
        // What is shown stays; the box is the reader's own.
        showInfoBox(this, QStringLiteral("阅读短信失败!"), {failure});
    }
}

void MessageReader::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        // One read a press: a held key would send request after request.
        // While watching, the read is a poll: in the background, and the
        // interval starts again from its end.
        if (!event->isAutoRepeat() && !m_watch->pollNow()) {
            refresh();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::optional<int> MessageReader::selectedRow() const
{
    return ReaderSelection::chosenRow(*tableget);
}

QString MessageReader::contentOf(std::optional<int> row) const
{
    // No chosen row and a row without a message both give an empty string, which the copy methods
    // take as nothing to copy, leaving the clipboard alone.
    const QTableWidgetItem *item = row ? tableget->item(*row, ContentColumn) : nullptr;
    return item ? item->text() : QString();
}

void MessageReader::copyContent()
{
    const QString content = contentOf(selectedRow());
    if (!content.isEmpty()) {
        QApplication::clipboard()->setText(content);
    }
}

void MessageReader::copyCode()
{
    const QString code = findVerificationCode(contentOf(selectedRow()));
    if (!code.isEmpty()) {
        QApplication::clipboard()->setText(code);
    }
}

void MessageReader::showMenu(const QPoint &pos)
{
    // The position comes in viewport coordinates. Polls can redraw the rows while the menu is
    // open, so the copy choices look up the selection again afterwards instead of using the
    // content the menu was given.
    switch (ReaderMenu::exec(this, tableget->viewport()->mapToGlobal(pos), contentOf(selectedRow()),
                             m_watch->action(), m_refresh || m_read)) {
    case ReaderMenu::Choice::CopyContent:
        copyContent();
        break;
    case ReaderMenu::Choice::CopyCode:
        copyCode();
        break;
    case ReaderMenu::Choice::Refresh:
        if (!m_watch->pollNow()) {
            refresh();
        }
        break;
    case ReaderMenu::Choice::None:
        break;
    }
}
