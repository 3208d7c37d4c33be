#include "serverprocess.h"

#include "hostprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>

QJsonObject startServer(QProcess &process, const QStringList &arguments, const QString &stateDir,
                        const QString &what, QString &error)
{
    const QString readyPath = QDir(stateDir).filePath(QStringLiteral("ready.json"));
    // An earlier run's ready.json would be taken for this one's.
    QFile::remove(readyPath);
    startHostProgram(process, QStringLiteral(TAVRIMO_PYTHON), arguments);
    if (!process.waitForStarted(5000)) {
        error = QStringLiteral("python3 did not start: ") + process.errorString();
        return {};
    }
    // Key generation and start-up take a moment; give up after 20 s.
    const QDeadlineTimer deadline(20000);
    QFile ready(readyPath);
    while (!ready.exists()) {
        if (deadline.hasExpired() || process.state() != QProcess::Running) {
            error = QStringLiteral("the %1 did not come up").arg(what);
            return {};
        }
        QThread::msleep(20);
    }
    ready.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(ready.readAll()).object();
}
