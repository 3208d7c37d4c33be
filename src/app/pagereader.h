#ifndef TAVRIMO_PAGEREADER_H
#define TAVRIMO_PAGEREADER_H

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// A thread of a series' own that reads its pages one at a time, so that the
// thread driving the transfers never stops for a parse: a page slow to parse
// would otherwise leave the other transfers' handshakes to time out. A read
// gives a step for the calling thread to take once it is done.
class PageReader
{
public:
    using Step = std::function<bool()>;
    using Read = std::function<Step()>;

    // `wake` is called from the reader's thread as each read ends.
    explicit PageReader(std::function<void()> wake);
    // Waits for the read under way: it may use what its caller owns.
    ~PageReader();
    PageReader(const PageReader &) = delete;
    PageReader &operator=(const PageReader &) = delete;

    // Starts `read`; only when idle().
    void start(Read read);
    // Neither reading nor holding a step not yet taken.
    bool idle() const;
    // The step of the read that has ended, once; nothing while it runs.
    std::optional<Step> take();
    // Waits at most `ms` for the read under way to end.
    void wait(int ms);

private:
    void loop();

    const std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Read> m_read;
    std::optional<Step> m_step;
    bool m_busy = false; // a read given and its step not yet taken
    bool m_ending = false;
    std::thread m_thread; // started with the first read
};

#endif // TAVRIMO_PAGEREADER_H
