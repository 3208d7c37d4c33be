#include "messagereader.h"

#include "desktop/notifier.h"
#include "number/numbermessages.h"
#include "messagetable.h"
#include "readeraccess.h"
#include "readermenu.h"
#include "readfailedbox.h"
#include "readerselection.h"
#include "readertexts.h"
#include "verificationcode.h"
#include "watchcontrol.h"
#include "widgets/celltextdelegate.h"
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

void MessageReader::follow(NumberMessages *messages, Notifier *notifier)
{
    m_messages = messages;
    m_notifier = notifier;
    connect(messages, &NumberMessages::changed, this, &MessageReader::draw);
    connect(m_watch, &WatchControl::watchingChosen, messages, &NumberMessages::setWatching);
    m_watch->enable();
}

void MessageReader::draw(const NumberPage &page)
{
    if (page.redraw) {
        drawEntries(page);
    } else if (page.newRows != m_newRows) {
        tableget->setBoldRows(page.newRows);
    }
    m_newRows = page.newRows;
    m_watch->show(page);
    if (page.change == NumberPage::Change::RefreshBegan) {
        setCursor(Qt::BusyCursor);
    } else if (page.change == NumberPage::Change::Refreshed) {
        unsetCursor();
        if (page.readFailed()) {
            // What is shown stays; the box is the reader's own.
            showReadFailedBox(this, page.failure);
        }
    }
    if (!page.fresh.isEmpty()) {
        QApplication::alert(this);
        if (m_notifier) {
            // The page lists its newest message first.
            m_notifier->notify(page.number, page.fresh.first(), this);
        }
    }
}

void MessageReader::drawEntries(const NumberPage &page)
{
    const QString &number = page.number;
    const QList<MessageEntry> &entries = page.entries;
    // The selection stays with its messages, not with the rows.
    const ReaderSelection selected = ReaderSelection::take(*tableget, m_shown);
    nameReader(this, tableget, number);
    m_shown = entries.mid(0, RowCount);
    const int shown = m_shown.size();
    for (int row = 0; row < shown; ++row) {
        const MessageEntry &entry = entries.at(row);
        tableget->setItem(row, NumberColumn, new QTableWidgetItem(number));
        tableget->setItem(row, ContentColumn, new QTableWidgetItem(entry.content));
        tableget->setItem(row, TimeColumn, new QTableWidgetItem(entry.time));
    }
    // The items are new and plain; only unseen messages need drawing in bold.
    if (!page.newRows.isEmpty()) {
        tableget->setBoldRows(page.newRows);
    }
    // A refresh may bring fewer messages than the rows already show.
    for (int row = shown; row < RowCount; ++row) {
        for (int column = 0; column < tableget->columnCount(); ++column) {
            delete tableget->takeItem(row, column);
        }
    }
    selected.restore(*tableget, m_shown);
    if (m_selectFirstWhenFilled && !m_shown.isEmpty()) {
        // As a reader that opened with messages has it.
        m_selectFirstWhenFilled = false;
        selectFirstMessage();
    }
    tableget->setEmptyStateText(emptyReaderText(number, page.status, page.hasTable, page.humanCheck));
    tableget->setEmptyStateShown(entries.isEmpty());
    countLine->say(moreMessagesText(entries.size(), RowCount));
}

void MessageReader::selectFirstMessage()
{
    m_selectFirstWhenFilled = m_shown.isEmpty();
    ReaderSelection::selectFirst(*tableget, m_shown, ContentColumn);
}

void MessageReader::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (m_messages) {
            m_messages->acknowledge();
        }
    }
    QDialog::changeEvent(event);
}

bool MessageReader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tableget->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (m_messages) {
            m_messages->acknowledge();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MessageReader::done(int result)
{
    if (m_messages) {
        m_messages->setWatching(false);
    }
    QDialog::done(result);
}

bool MessageReader::isReading() const
{
    return m_messages && m_messages->isReading();
}

void MessageReader::refresh()
{
    if (m_messages) {
        m_messages->refresh();
    }
}

void MessageReader::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        // One read a press: a held key would send request after request.
        if (!event->isAutoRepeat()) {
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
    switch (ReaderMenu::exec(this, tableget->viewport()->mapToGlobal(pos), contentOf(selectedRow()),
                             m_watch->action(), m_messages != nullptr)) {
    case ReaderMenu::Choice::CopyContent:
        copyContent();
        break;
    case ReaderMenu::Choice::CopyCode:
        copyCode();
        break;
    case ReaderMenu::Choice::Refresh:
        refresh();
        break;
    case ReaderMenu::Choice::None:
        break;
    }
}
