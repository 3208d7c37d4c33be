/*
 * Keeps one child process for the object's lifetime and talks to it in lines: a pass count goes to
 * its standard input, a time comes back on its standard output. The calls block, so no event loop
 * is needed.
 */
#include "floorprocess.h"

#include <QCoreApplication>
#include <QDir>

FloorProcess::FloorProcess(const QString &program, const QStringList &arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QDir(QCoreApplication::applicationDirPath()).filePath(program), arguments);
    m_started = m_process.waitForStarted(10000);
}

FloorProcess::~FloorProcess()
{
    if (m_started) {
        // End of input tells the child that no more counts follow; it is killed if still running
        // after ten seconds.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
}

double FloorProcess::perPass(int passes)
{
    if (!m_started) {
        return -1;
    }
    m_process.write(QByteArray::number(passes) + '\n');
    // A read may bring only part of a line, so wait until it is whole. The 60 seconds apply to
    // each wait, not to the sum.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(60000)) {
            return -1;
        }
    }
    bool ok = false;
    const double ms = m_process.readLine().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}
