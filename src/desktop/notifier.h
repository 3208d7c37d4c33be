#ifndef TAVRIMO_NOTIFIER_H
#define TAVRIMO_NOTIFIER_H

#include <QtGlobal>

// What tells the user of new texts: the desktop's notification service on
// the session bus, or on Windows, which has no such bus, the system tray.
#ifdef Q_OS_WIN
#include "traynotifier.h"
using Notifier = TrayNotifier;
#else
#include "desktopnotifier.h"
using Notifier = DesktopNotifier;
#endif

#endif // TAVRIMO_NOTIFIER_H
