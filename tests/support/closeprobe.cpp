// The program's own entry (src/app/main.cpp) on a site the test names:
//     tavrimo_closeprobe BASE CA_FILE PAGES
// Once the window shows, it starts a background run of PAGES pages, and it
// closes the window when a line (or the end) arrives on standard input. What
// happens from there to the process's exit is the program's own.
#include "app/sitesettings.h"
#include "app/startup.h"
#include "testmain.h"
#include "window/numberwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_WIN
#include <thread>
#else
#include <unistd.h>
#endif

#include <cstdio>

namespace {

int g_pages = 1;

NumberWindow *mainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *numberWindow = qobject_cast<NumberWindow *>(window)) {
            return numberWindow;
        }
    }
    return nullptr;
}

void startRun()
{
    NumberWindow *window = mainWindow();
    if (!window) {
        QTimer::singleShot(10, startRun);
        return;
    }
    window->findChild<QComboBox *>(QStringLiteral("combox"))
        ->setCurrentText(QString::number(g_pages));
    window->findChild<QPushButton *>(QStringLiteral("butadd"))->click();
    // The test's word on standard input closes the window.
#ifdef Q_OS_WIN
    // Read on a thread of its own: Windows' standard input is no socket to
    // be notified of.
    std::thread([] {
        (void)std::getchar();
        QMetaObject::invokeMethod(
            qApp,
            [] {
                if (NumberWindow *shown = mainWindow()) {
                    shown->close();
                }
            },
            Qt::QueuedConnection);
    }).detach();
#else
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, window);
    QObject::connect(input, &QSocketNotifier::activated, window, [window, input] {
        input->setEnabled(false);
        window->close();
    });
#endif
}

// Runs as the application object comes up, before the event loop.
void whenStarted()
{
    QTimer::singleShot(0, startRun);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(whenStarted)

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: tavrimo_closeprobe BASE CA_FILE PAGES\n", stderr);
        return 2;
    }
    SiteSettings site;
    site.siteBase = QString::fromLocal8Bit(argv[1]);
    QFile ca(QString::fromLocal8Bit(argv[2]));
    if (!ca.open(QIODevice::ReadOnly)) {
        std::fputs("cannot read the CA file\n", stderr);
        return 2;
    }
    site.caBundle = ca.readAll();
    // Limits far beyond the test's: only closing ends the transfers.
    site.stallTimeoutMs = 120000;
    site.totalTimeoutMs = 120000;
    g_pages = QByteArray(argv[3]).toInt();

    Q_INIT_RESOURCE(resources);
    clearProxyEnvironment();
    const LibraryScope libraries;
    int qtArgc = 1;
    return runTavrimo(qtArgc, argv, site);
}
