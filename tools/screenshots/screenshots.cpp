// Opens the main window on the site the program was built for, collects three
// pages, reads the second number's messages with the reader watching it, and
// saves the two windows as main-window.png and reader.png in the folder named
// on the command line. Exits non-zero when a step does not happen in time.

#include "app/builtinsite.h"
#include "app/toolkittranslation.h"
#include "app/urlqueue.h"
#include "messages/messagereader.h"
#include "messages/watchcontrol.h"
#include "net/libraryscope.h"
#include "window/numberwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int StepLimitMs = 60000;

// Turns the event loop until `done` holds; false when the step limit passes.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(StepLimitMs)) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

// Lets layouts, row buttons and repaints settle before a picture is taken.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(300)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

bool save(QWidget *window, const QString &path)
{
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

int fail(const char *what)
{
    std::fprintf(stderr, "screenshots: %s\n", what);
    return 1;
}

MessageReader *shownReader()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *reader = qobject_cast<MessageReader *>(window);
        if (reader && reader->isVisible()) {
            return reader;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(resources);
    const LibraryScope libraries;
    QApplication app(argc, argv);
    if (argc != 2) {
        return fail("usage: tavrimo_screenshots OUTPUT_DIR");
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        return fail("cannot make the output folder");
    }
    installToolkitTranslation(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ic.ico")));

    UrlQueue qurl(1000);
    NumberWindow window(builtInSite(), qurl);
    window.show();

    // The run's closing box is modal: note its text and press its OK.
    QStringList boxes;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes.append(box->text());
            box->accept();
        }
    });
    closer.start(50);

    auto *pages = window.findChild<QComboBox *>(QStringLiteral("combox"));
    auto *fetch = window.findChild<QPushButton *>(QStringLiteral("butadd"));
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    if (!pages || !fetch || !table) {
        return fail("the main window lacks its controls");
    }
    pages->setCurrentText(QStringLiteral("3"));
    fetch->click();
    if (!waitFor([&boxes] { return !boxes.isEmpty(); })) {
        return fail("the collection did not end in time");
    }
    if (boxes.first() != QStringLiteral("所有数据采集完毕!") || table->rowCount() == 0) {
        return fail(qPrintable(QStringLiteral("the collection ended with: ") + boxes.join('|')));
    }
    table->selectRow(1);
    settle();
    if (!save(&window, out.filePath(QStringLiteral("main-window.png")))) {
        return 1;
    }

    // The reader is modal too: it is pictured, then closed, from the timer
    // while phone_read waits on it.
    bool readerSaved = false;
    QTimer reader;
    reader.setSingleShot(true);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        MessageReader *shown = shownReader();
        if (!shown) {
            reader.start(50);
            return;
        }
        shown->watchControl()->setWatching(true);
        settle();
        readerSaved = save(shown, out.filePath(QStringLiteral("reader.png")));
        shown->done(QDialog::Accepted);
    });
    reader.start(50);
    window.phone_read();
    if (!readerSaved) {
        return fail("no reader was pictured");
    }
    window.close();
    return 0;
}
