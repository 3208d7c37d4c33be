#include "openreader.h"

#include "app/siteclient.h"
#include "app/sitepaths.h"
#include "html/largeparseturn.h"
#include "messagereader.h"
#include "number/firstread.h"
#include "number/numbermessages.h"
#include "readfailedbox.h"
#include "trace/trace.h"
#include "widgets/busycursor.h"
#include "widgets/waitclose.h"
#include "widgets/windowplacement.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace {

// The readers open now, oldest first.
QList<QPointer<MessageReader>> &openReaders()
{
    static QList<QPointer<MessageReader>> readers;
    readers.removeAll(nullptr);
    return readers;
}

// A reader opens beside the last one still open, not on top of it.
void placeBesideLastReader(MessageReader *reader)
{
    QList<QPointer<MessageReader>> &readers = openReaders();
    for (int i = readers.size() - 1; i >= 0; --i) {
        if (readers.at(i)->isVisible()) {
            cascadeFrom(readers.at(i), reader);
            break;
        }
    }
    readers.append(reader);
}

} // namespace

void openReader(SiteClient &client, const QString &number, QWidget *owner,
                Notifier *notifier)
{
    const QString address = SitePaths::messagePage(client.settings().siteBase, number);
    trace(QStringLiteral("当前手机号码 ") + number);

    // The reader is built and filled under the busy cursor, which goes before
    // any box or the reader shows.
    std::optional<BusyCursor> busy(std::in_place);
    // The first read is the window's wait: all of it, connection, transfer
    // and parse, within the window's limit. It begins before the reader is
    // built, which then costs no time of its own.
    client.setDeadline(QDeadlineTimer(client.settings().windowWaitMs));
    FirstRead firstRead(client, address);
    MessageReader reader;
    // The reader's page, with F5 and the watch reading the same address again
    // in the background.
    auto *messages = new NumberMessages(client.settings(), address, number, WatchTiming(),
                                        MessageReader::RowCount, &reader);
    reader.follow(messages, notifier);
    const QString failure = messages->readFirst(firstRead);
    client.setDeadline(QDeadlineTimer(QDeadlineTimer::Forever));
    LargeParseTurn::handBackHeap();
    busy.reset();
    // The main window closed meanwhile: no box, no reader.
    if (owner && closedDuringWait(owner->window())) {
        return;
    }
    if (!failure.isEmpty()) {
        showReadFailedBox(owner, failure);
        return;
    }
    // Shown before its loop runs, the dialog is not modal: the main window
    // stays usable and further readers can open beside this one.
    placeBesideLastReader(&reader);
    reader.selectFirstMessage();
    reader.show();
    reader.exec();
}
