#ifndef TAVRIMO_FLOORPROCESS_H
#define TAVRIMO_FLOORPROCESS_H

#include <QProcess>
#include <QString>
#include <QStringList>

// A floor that runs in a process of its own, beside the benchmark, so that
// nothing of the program's (its allocator hooks, say) reaches it. Asked for a
// count of passes on a line, it times them and answers with the milliseconds
// per pass (see bench/floor/extractfloor.cpp).
class FloorProcess
{
public:
    // Starts `program`, found beside the running benchmark, with `arguments`.
    FloorProcess(const QString &program, const QStringList &arguments);
    ~FloorProcess();
    FloorProcess(const FloorProcess &) = delete;
    FloorProcess &operator=(const FloorProcess &) = delete;

    bool started() const { return m_started; }
    // Milliseconds per pass over `passes` passes; negative when it failed.
    double perPass(int passes);

private:
    QProcess m_process;
    bool m_started = false;
};

#endif // TAVRIMO_FLOORPROCESS_H
