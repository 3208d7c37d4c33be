#include "hostprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QDeadlineTimer>
#include <QThread>
#include <QUuid>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QString hostPath(const QString &path)
{
#ifdef Q_OS_WIN
    // Needs a slash after the colon: "C:/x" and "C:\x" match, while "/usr/bin", "--port" and "C:x"
    // are returned unchanged.
    static const QRegularExpression drivePath(QStringLiteral("^[A-Za-z]:[/\\\\]"));
    if (!drivePath.match(path).hasMatch()) {
        return path;
    }
    // Wine's own: the host's name of a Windows path, on Wine's heap.
    using UnixName = char *(CDECL *)(const WCHAR *);
    // Looked up at run time because only Wine's kernel32 exports it; linking to it would keep the
    // tests from loading on Windows itself.
    static const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) {
        return path; // Windows itself: its programs take drive paths
    }
    const QString native = QDir::toNativeSeparators(path);
    char *name = unixName(reinterpret_cast<const WCHAR *>(native.utf16()));
    if (!name) {
        return path;
    }
    // Copied before the buffer goes back to Wine's heap.
    const QString host = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    return host;
#else
    return path;
#endif
}

QString hostPython()
{
    return QStringLiteral(TAVRIMO_PYTHON);
}

namespace {

// Where a host program started under Wine wrote its process id.
const char PidFileProperty[] = "tavrimoHostPidFile";

bool underWine()
{
#ifdef Q_OS_WIN
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}

} // namespace

void startHostProgram(QProcess &process, const QString &program, const QStringList &arguments)
{
    QStringList hostArguments;
    hostArguments.reserve(arguments.size());
    for (const QString &argument : arguments) {
        hostArguments.append(hostPath(argument));
    }
    if (!underWine()) {
        process.start(program, hostArguments);
        return;
    }
    // Through a stand-in that Wine can follow (support/hostlaunch.cpp).
    const QString pidFile = QDir::temp().filePath(
        QStringLiteral("tavrimo-host-%1.pid").arg(QUuid::createUuid().toString(QUuid::Id128)));
    // A fresh name for each start, so a restarted QProcess never reads the id of its earlier run.
    process.setProperty(PidFileProperty, pidFile);
#ifdef TAVRIMO_HOST_LAUNCH
    process.start(QStringLiteral(TAVRIMO_HOST_LAUNCH),
                  QStringList{QDir::toNativeSeparators(pidFile), program} + hostArguments);
#endif
}

void stopHostProgram(QProcess &process)
{
    const QString pidFile = process.property(PidFileProperty).toString();
    if (!pidFile.isEmpty() && process.state() != QProcess::NotRunning) {
        // Not awaited: Wine cannot follow the kill; the stand-in ends once
        // the program has.
        QDeadlineTimer deadline(5000);
        QFile file(pidFile);
        while (!file.exists() && process.state() == QProcess::Running && !deadline.hasExpired()) {
            QThread::msleep(10);
        }
        if (file.open(QIODevice::ReadOnly)) {
            const QString pid = QString::fromLatin1(file.readAll().trimmed());
            if (!pid.isEmpty()) {
                QProcess::startDetached(QStringLiteral("/bin/kill"), {QStringLiteral("-KILL"), pid});
            }
        }
        process.waitForFinished(5000);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}
