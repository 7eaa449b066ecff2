// A FIFO that nobody writes, for tests that check the program never blocks
// on one: a reader refused by its type, or text that, taken as markup, would
// make a window read it. Code blocked in that open or read cannot run its own
// timers, so a timer on another thread opens the FIFO's writing end once the
// code has had ample time (`patienceMs`), which ends the wait, and the test
// then fails on fired() within seconds instead of hanging until its timeout.
#pragma once

#include <QString>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoWatchdog {
public:
    FifoWatchdog(const QString& fifo, int patienceMs = 10000)
        : m_fifo(fifo.toLocal8Bit())
    {
        m_made = ::mkfifo(m_fifo.constData(), 0600) == 0;
        m_timer = new QTimer;
        m_timer->setSingleShot(false);
        m_timer->setInterval(patienceMs);
        m_timer->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::started, m_timer, qOverload<>(&QTimer::start));
        QObject::connect(
            m_timer, &QTimer::timeout, m_timer,
            [this] {
                // A reader blocked in open() goes on once a writer opens; the
                // close then gives it the end of the file. Again and again,
                // for each further read.
                const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_fired = true;
                    ::close(fd);
                }
                m_timer->setInterval(50);
            },
            Qt::DirectConnection);
        QObject::connect(&m_thread, &QThread::finished, m_timer, &QObject::deleteLater);
        m_thread.start();
    }
    ~FifoWatchdog()
    {
        m_thread.quit();
        m_thread.wait();
        ::unlink(m_fifo.constData());
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    bool made() const { return m_made; }
    // True once something had the FIFO open for reading long enough to be released.
    bool fired() const { return m_fired; }

private:
    QByteArray m_fifo;
    bool m_made = false;
    std::atomic<bool> m_fired { false };
    QThread m_thread;
    QTimer* m_timer = nullptr;
};
