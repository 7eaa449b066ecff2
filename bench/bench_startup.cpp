// Start-up as a user sees it: from process start to the first painted frame of
// the start window, and from OK to the first painted frame of the main window.
// A minimal Widgets program is measured the same way in the same run, each
// iteration starting both programs one after the other; the ratios compare them.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

struct Run {
    bool ok = false;
    double firstFrameMs = 0; // process start to the first window's first frame
    double nextFrameMs = 0; // press of its button to the next window's first frame
};

// Starts exe with the frame helper preloaded on the offscreen platform and
// reads the times it writes.
Run startOnce(const char* exe)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
            env.emplace_back(*e);
    }
    env.emplace_back(std::string("LD_PRELOAD=") + FIRST_FRAME_MODULE);
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char* argv[] = { const_cast<char*>(exe), nullptr };
    pid_t pid = 0;
    const long long start = monotonicNs();
    const int spawned = posix_spawn(&pid, exe, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }

    std::string text;
    char buffer[512];
    pollfd fd { out[0], POLLIN, 0 };
    while (poll(&fd, 1, 30000) > 0) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, size_t(n));
    }
    close(out[0]);
    kill(pid, SIGKILL); // a no-op once it has ended by itself
    int status = 0;
    waitpid(pid, &status, 0);

    std::map<std::string, long long> times;
    std::istringstream lines(text);
    std::string key;
    long long value = 0;
    while (lines >> key >> value)
        times[key] = value;
    Run run;
    run.ok = times.count("frame1") && times.count("press") && times.count("frame2");
    if (run.ok) {
        run.firstFrameMs = double(times["frame1"] - start) / 1e6;
        run.nextFrameMs = double(times["frame2"] - times["press"]) / 1e6;
    }
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartUp(benchmark::State& state)
{
    // Caches (pages, fonts) warm before anything is timed.
    if (!startOnce(MINIMAL_EXE).ok || !startOnce(VIEWER_EXE).ok) {
        state.SkipWithError("a program did not report its frames");
        return;
    }
    // Medians within the repetition too: one start slowed by the machine
    // should not move the figures.
    std::vector<double> minimal, viewer, minimalNext, viewerNext;
    bool viewerFirst = false;
    for (auto _ : state) {
        Run m, v;
        if (viewerFirst) {
            v = startOnce(VIEWER_EXE);
            m = startOnce(MINIMAL_EXE);
        } else {
            m = startOnce(MINIMAL_EXE);
            v = startOnce(VIEWER_EXE);
        }
        viewerFirst = !viewerFirst;
        if (!m.ok || !v.ok) {
            state.SkipWithError("a program did not report its frames");
            return;
        }
        state.SetIterationTime(v.firstFrameMs / 1e3);
        minimal.push_back(m.firstFrameMs);
        viewer.push_back(v.firstFrameMs);
        minimalNext.push_back(m.nextFrameMs);
        viewerNext.push_back(v.nextFrameMs);
    }
    state.counters["minimal_ms"] = median(minimal);
    state.counters["viewer_ms"] = median(viewer);
    state.counters["ratio"] = median(viewer) / median(minimal);
    state.counters["min_next_ms"] = median(minimalNext);
    state.counters["viewer_ok_ms"] = median(viewerNext);
    state.counters["ok_ratio"] = median(viewerNext) / median(minimalNext);
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    // The viewer finds Data-A and Data-B relative to its working directory.
    if (chdir(FLUVANE_SOURCE_DIR) != 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
