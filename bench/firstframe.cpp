// Preloaded (LD_PRELOAD) into a program by the start-up benchmark; nothing in
// the program knows of it. It writes on stdout the monotonic time at which the
// first window's first frame has been painted and the processor time the
// process had used by then, presses that window's button
// "Command1", writes the time of the press and the time at which the next
// window's first frame has been painted, then ends the process.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long clockNs(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long long monotonicNs() { return clockNs(CLOCK_MONOTONIC); }

[[noreturn]] void fail(const char* what)
{
    std::printf("error %s\n", what);
    std::fflush(stdout);
    std::_Exit(3);
}

class FrameWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (m_seen.contains(window))
            return false;
        m_seen.insert(window);
        // The window's widgets are painted and flushed in this same pass; a
        // queued call runs once that pass is over.
        QPointer<QWidget> guard(window);
        QMetaObject::invokeMethod(
            this, [this, guard] { framePainted(guard); }, Qt::QueuedConnection);
        return false;
    }

private:
    void framePainted(QWidget* window)
    {
        const long long now = monotonicNs();
        if (!window)
            fail("window gone");
        if (!m_first) {
            m_first = window;
            std::printf("frame1 %lld\ncpu1 %lld\n", now, clockNs(CLOCK_PROCESS_CPUTIME_ID));
            if (std::getenv("FIRST_FRAME_ONLY")) { // for profiling the first window alone
                std::fflush(stdout);
                std::_Exit(0);
            }
            auto* ok = window->findChild<QPushButton*>(QStringLiteral("Command1"));
            if (!ok)
                fail("no Command1");
            std::printf("press %lld\n", monotonicNs());
            std::fflush(stdout);
            ok->click();
        } else if (window != m_first) {
            std::printf("frame2 %lld\n", now);
            std::fflush(stdout);
            std::_Exit(0);
        }
    }

    QSet<QWidget*> m_seen;
    QWidget* m_first = nullptr;
};

void watchFrames() { QCoreApplication::instance()->installEventFilter(new FrameWatch); }

}

Q_COREAPP_STARTUP_FUNCTION(watchFrames)
