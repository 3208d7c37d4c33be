#include "openreader.h"

#include "app/siteclient.h"
#include "app/sitepaths.h"
#include "html/largeparseturn.h"
#include "messagepage.h"
#include "messagereader.h"
#include "trace/trace.h"
#include "widgets/busycursor.h"
#include "widgets/infobox.h"
#include "widgets/windowplacement.h"

#include <QList>
#include <QPointer>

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
                DesktopNotifier *notifier)
{
    const QString address = SitePaths::messagePage(client.settings().siteBase, number);
    trace(QStringLiteral("当前手机号码 ") + number);

    // The reader is built and filled under the busy cursor, which goes before
    // any box or the reader shows.
    std::optional<BusyCursor> busy(std::in_place);
    MessageReader reader;
    // The first read is the window's wait: all of it, connection, transfer
    // and parse, within the window's limit.
    reader.setPageReader([&client, address] { return readMessagePage(client, address); });
    // F5 reads the same address again, in the background.
    reader.setRefreshSource(client.settings(), address);
    reader.setWatch(client.settings(), address, WatchTiming(), notifier);
    client.setDeadline(QDeadlineTimer(client.settings().windowWaitMs));
    const QString failure = reader.load(number);
    client.setDeadline(QDeadlineTimer(QDeadlineTimer::Forever));
    LargeParseTurn::handBackHeap();
    busy.reset();
    if (!failure.isEmpty()) {
        showInfoBox(owner, QStringLiteral("阅读短信失败!"), {failure});
        return;
    }
    // Shown before its loop runs, the dialog is not modal: the main window
    // stays usable and further readers can open beside this one.
    placeBesideLastReader(&reader);
    reader.selectFirstMessage();
    reader.show();
    reader.exec();
}
