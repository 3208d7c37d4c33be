#ifndef TAVRIMO_READERWATCH_H
#define TAVRIMO_READERWATCH_H

#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

class MessageReader;

// Hands every message reader dialog that appears to a callback, once, so a
// test can look at it and close it while the code under test waits on it.
// Readers still open after the time limit are closed, so a test never hangs.
class ReaderWatch : public QObject
{
    Q_OBJECT

public:
    explicit ReaderWatch(std::function<void(MessageReader *)> onShown, int limitMs = 15000);
    ~ReaderWatch() override;

    // Readers handed to the callback so far.
    int seen() const { return m_count; }

private:
    void scan();

    std::function<void(MessageReader *)> m_onShown;
    QTimer m_timer;
    QTimer m_limit;
    QSet<MessageReader *> m_seen; // shown and not yet released
    int m_count = 0;
};

#endif // TAVRIMO_READERWATCH_H
