#ifndef TAVRIMO_HOSTPROCESS_H
#define TAVRIMO_HOSTPROCESS_H

#include <QStringList>

class QProcess;

// The tests' servers (Python, nghttpd) are the host's own programs. Built
// for Windows, the tests run under Wine, which starts a host program given
// by its host path and hands it its arguments as they are: a folder of the
// test's ("C:/users/.../Temp/...") has to reach it as the host names it.

// `path` as the host names it: under Wine, a drive path becomes the host's
// path behind it; anywhere else, and for anything not a drive path, `path`.
QString hostPath(const QString &path);

// The host's Python, which runs the tests' servers.
QString hostPython();

// Starts the host program `program` (a host path) with `arguments`, every
// drive path among them handed over as hostPath() names it.
void startHostProgram(QProcess &process, const QString &program, const QStringList &arguments);

// Kills a program that startHostProgram() started and waits up to 5 s for
// its end. (Wine cannot end a host program: under Wine, the host's kill
// does, by the process id the program wrote as it started.)
void stopHostProgram(QProcess &process);

#endif // TAVRIMO_HOSTPROCESS_H
