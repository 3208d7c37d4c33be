#ifndef TAVRIMO_OPENREADER_H
#define TAVRIMO_OPENREADER_H

#include "desktop/notifier.h"

class QString;
class QWidget;
class SiteClient;

// Reads a number's message page with the GUI thread's client, under the busy
// cursor, and shows its messages in a reader dialog of their own; returns
// when that reader is closed. Other windows stay usable meanwhile. When the
// page cannot be read, a box owned by `owner` says why and no reader opens;
// when `owner`'s window was closed during the read, neither shows.
// The reader can watch the number, with the client's settings, and tell
// `notifier` of new messages.
void openReader(SiteClient &client, const QString &number, QWidget *owner,
                Notifier *notifier = nullptr);

#endif // TAVRIMO_OPENREADER_H
