#ifndef TAVRIMO_SERVERPROCESS_H
#define TAVRIMO_SERVERPROCESS_H

#include <QJsonObject>
#include <QStringList>

class QProcess;

// Starts one of the tests' Python servers with `arguments` (its script first)
// and waits until it has written stateDir/ready.json, which it does once it
// listens. Returns what that file holds, or an empty object with `error` set
// (naming `what`) when the server did not come up within 20 s.
QJsonObject startServer(QProcess &process, const QStringList &arguments, const QString &stateDir,
                        const QString &what, QString &error);

#endif // TAVRIMO_SERVERPROCESS_H
