#include "hostprocess.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QString hostPath(const QString &path)
{
#ifdef Q_OS_WIN
    static const QRegularExpression drivePath(QStringLiteral("^[A-Za-z]:[/\\\\]"));
    if (!drivePath.match(path).hasMatch()) {
        return path;
    }
    // Wine's own: the host's name of a Windows path, on Wine's heap.
    using UnixName = char *(CDECL *)(const WCHAR *);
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
    const QString host = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    return host;
#else
    return path;
#endif
}

void startHostProgram(QProcess &process, const QString &program, const QStringList &arguments)
{
    QStringList hostArguments;
    hostArguments.reserve(arguments.size());
    for (const QString &argument : arguments) {
        hostArguments.append(hostPath(argument));
    }
    process.start(program, hostArguments);
}
