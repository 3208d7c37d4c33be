/*
 * Spawns the child, waits for it with wait4() and takes exit status and peak memory from that same
 * call. Output passes through a temporary file that is read back once the child has ended. When
 * the spawn or the wait fails, the defaults stand and exitCode stays -1.
 */
#include "timedcommand.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <vector>

extern char **environ;

TimedCommand TimedCommand::run(const QStringList &argv, bool keepOutput)
{
    TimedCommand result;
    std::vector<QByteArray> words;
    for (const QString &word : argv) {
        words.push_back(word.toLocal8Bit());
    }
    // These point into the byte arrays in `words`, which must stay alive and unchanged until the
    // spawn.
    std::vector<char *> pointers;
    for (QByteArray &word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);

    // A file rather than a pipe: nothing has to be read while the child runs.
    QTemporaryFile outputFile;
    // Stays in use if the temporary file cannot be opened; the output read back is then empty.
    QByteArray outputPath = QByteArrayLiteral("/dev/null");
    if (keepOutput && outputFile.open()) {
        outputPath = outputFile.fileName().toLocal8Bit();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.constData(), O_WRONLY | O_TRUNC, 0);

    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, pointers.front(), &actions, nullptr, pointers.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            result.wallMs = clock.nsecsElapsed() / 1e6;
            result.maxRssKb = usage.ru_maxrss;
            // A child ended by a signal has no exit status and gives -1 as well.
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    if (keepOutput) {
        QFile written(QString::fromLocal8Bit(outputPath));
        if (written.open(QIODevice::ReadOnly)) {
            result.output = written.readAll();
        }
    }
    return result;
}
