// Start-up as a user sees it: from process start to the first painted frame of
// the start window, and from OK to the first painted frame of the main window.
// Two yardsticks are measured the same way in the same run, each iteration
// starting every program one after the other: a label-and-button program
// (minimalwindow) and a font-matched one (fontmatched: the start window's
// labels and buttons, each text in the font the viewer draws it with, read from
// the layout the viewer itself reports); the ratios compare the viewer with
// them.
// FLUVANE_BASELINE_VIEWER=path adds another build of the viewer to the same
// iterations (baseline_* counters), to compare two trees under equal load.
#include "median.h"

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

using Bench::median;

long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

struct Run {
    bool ok = false;
    double firstFrameMs = 0; // process start to the first window's first frame
    double firstFrameCpuMs = 0; // processor time used by then, all threads
    double nextFrameMs = 0; // press of its button to the next window's first frame
};

// Starts exe with the frame helper preloaded on the given platform and reads
// the times it writes; with firstOnly, the first frame alone.
// `extra` is one more NAME=value for its environment, in place of its own.
Run startOnce(const char* exe, const char* platform = "offscreen", bool firstOnly = false, const char* extra = nullptr)
{
    const size_t extraName = extra ? size_t(std::strchr(extra, '=') - extra) + 1 : 0;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0
            && std::strncmp(*e, "FIRST_FRAME_ONLY=", 17) != 0 && (!extra || std::strncmp(*e, extra, extraName) != 0))
            env.emplace_back(*e);
    }
    if (extra)
        env.emplace_back(extra);
    env.emplace_back(std::string("LD_PRELOAD=") + FIRST_FRAME_MODULE);
    env.emplace_back(std::string("QT_QPA_PLATFORM=") + platform);
    if (firstOnly)
        env.emplace_back("FIRST_FRAME_ONLY=1");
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
    run.ok = times.count("frame1") && (firstOnly || (times.count("press") && times.count("frame2")));
    if (run.ok) {
        run.firstFrameMs = double(times["frame1"] - start) / 1e6;
        run.firstFrameCpuMs = double(times["cpu1"]) / 1e6;
        if (!firstOnly)
            run.nextFrameMs = double(times["frame2"] - times["press"]) / 1e6;
    }
    return run;
}

// Standard output of exe run on the offscreen platform.
std::string captureOutput(const char* exe, const char* argument = "")
{
    std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + exe + "' " + argument;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Another build of the viewer to time in the same iterations, for comparing
// two trees under the same load: FLUVANE_BASELINE_VIEWER names its executable.
const char* baselineViewer()
{
    const char* exe = std::getenv("FLUVANE_BASELINE_VIEWER");
    return exe && *exe ? exe : nullptr;
}

// The start window's layout, as the viewer reports it, for the font-matched
// yardstick (FONT_MATCHED_LAYOUT); false when the viewer did not write it.
bool prepareFontMatched()
{
    static const bool ready = [] {
        char path[] = "/tmp/fluvane-start-layout.XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0)
            return false;
        close(fd);
        const std::string command = std::string("START_WINDOW_LAYOUT='") + path + "' LD_PRELOAD='"
            + START_WINDOW_LAYOUT_MODULE + "' QT_QPA_PLATFORM=offscreen '" + VIEWER_EXE + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return false;
        setenv("FONT_MATCHED_LAYOUT", path, 1);
        return true;
    }();
    return ready;
}

void BM_StartUp(benchmark::State& state)
{
    const char* baseline = baselineViewer();
    if (!prepareFontMatched()) {
        state.SkipWithError("the viewer did not report its start window's layout");
        return;
    }
    // Caches (pages, fonts) warm before anything is timed.
    if (!startOnce(MINIMAL_EXE).ok || !startOnce(VIEWER_EXE).ok || !startOnce(FONT_MATCHED_EXE).ok
        || (baseline && !startOnce(baseline).ok)) {
        state.SkipWithError("a program did not report its frames");
        return;
    }
    // Medians within the repetition too: one start slowed by the machine
    // should not move the figures.
    std::vector<double> minimal, viewer, minimalNext, viewerNext, other, otherNext, matched;
    std::vector<double> minimalCpu, viewerCpu, otherCpu, matchedCpu;
    // The programs start in a rotating order, so that none always follows another.
    std::vector<const char*> programs { MINIMAL_EXE, VIEWER_EXE, FONT_MATCHED_EXE };
    if (baseline)
        programs.push_back(baseline);
    size_t turn = 0;
    for (auto _ : state) {
        Run runs[4];
        for (size_t k = 0; k < programs.size(); ++k) {
            const size_t which = (turn + k) % programs.size();
            runs[which] = startOnce(programs[which]);
        }
        turn = (turn + 1) % programs.size();
        const Run& m = runs[0];
        const Run& v = runs[1];
        const Run& f = runs[2];
        if (!m.ok || !v.ok || !f.ok || (baseline && !runs[3].ok)) {
            state.SkipWithError("a program did not report its frames");
            return;
        }
        state.SetIterationTime(v.firstFrameMs / 1e3);
        minimal.push_back(m.firstFrameMs);
        viewer.push_back(v.firstFrameMs);
        minimalNext.push_back(m.nextFrameMs);
        viewerNext.push_back(v.nextFrameMs);
        minimalCpu.push_back(m.firstFrameCpuMs);
        viewerCpu.push_back(v.firstFrameCpuMs);
        matched.push_back(f.firstFrameMs);
        matchedCpu.push_back(f.firstFrameCpuMs);
        if (baseline) {
            otherCpu.push_back(runs[3].firstFrameCpuMs);
            other.push_back(runs[3].firstFrameMs);
            otherNext.push_back(runs[3].nextFrameMs);
        }
    }
    state.counters["minimal_ms"] = median(minimal);
    state.counters["viewer_ms"] = median(viewer);
    state.counters["ratio"] = median(viewer) / median(minimal);
    state.counters["min_next_ms"] = median(minimalNext);
    state.counters["viewer_ok_ms"] = median(viewerNext);
    state.counters["ok_ratio"] = median(viewerNext) / median(minimalNext);
    // Processor time to the first frame: what the starts cost, less the waits
    // for a processor that a loaded machine adds to the times above.
    state.counters["minimal_cpu_ms"] = median(minimalCpu);
    state.counters["viewer_cpu_ms"] = median(viewerCpu);
    state.counters["cpu_ratio"] = median(viewerCpu) / median(minimalCpu);
    state.counters["matched_ms"] = median(matched);
    state.counters["matched_cpu_ms"] = median(matchedCpu);
    state.counters["matched_ratio"] = median(viewer) / median(matched);
    state.counters["matched_cpu_ratio"] = median(viewerCpu) / median(matchedCpu);
    if (baseline) {
        state.counters["baseline_cpu_ms"] = median(otherCpu);
        state.counters["baseline_ms"] = median(other);
        state.counters["baseline_ratio"] = median(other) / median(minimal);
        state.counters["baseline_ok_ms"] = median(otherNext);
    }
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// On X (DISPLAY must name a server, e.g. Xvfb): spawn to the first frame of
// the viewer, of the label-and-button yardstick and of a bare QWidget (and of
// FLUVANE_BASELINE_VIEWER when set), started in turn in each iteration, in a
// rotating order.
void BM_StartUp_X(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        state.SkipWithError("no X display (DISPLAY is not set)");
        return;
    }
    if (!prepareFontMatched()) {
        state.SkipWithError("the viewer did not report its start window's layout");
        return;
    }
    // The viewer a second time with no session bus to reach: the accessibility
    // bridge Qt starts for the viewer's windows connects to the session bus,
    // which the yardsticks never do, and where none runs (as here, most
    // often) the bus library forks its launcher to look for one.
    struct Program {
        const char* exe;
        const char* extra = nullptr;
    };
    std::vector<Program> programs { { VIEWER_EXE }, { MINIMAL_EXE }, { BARE_EXE }, { FONT_MATCHED_EXE },
        { VIEWER_EXE, "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus" } };
    if (const char* baseline = baselineViewer())
        programs.push_back({ baseline });
    for (const Program& program : programs) {
        if (!startOnce(program.exe, "xcb", true, program.extra).ok) { // caches warm
            state.SkipWithError("a program did not report its first frame on X");
            return;
        }
    }
    std::vector<double> times[6], cpu[6];
    size_t turn = 0;
    for (auto _ : state) {
        double viewer = 0;
        for (size_t k = 0; k < programs.size(); ++k) {
            const size_t which = (turn + k) % programs.size();
            const Run r = startOnce(programs[which].exe, "xcb", true, programs[which].extra);
            if (!r.ok) {
                state.SkipWithError("a program did not report its first frame on X");
                return;
            }
            times[which].push_back(r.firstFrameMs);
            cpu[which].push_back(r.firstFrameCpuMs);
            if (which == 0)
                viewer = r.firstFrameMs;
        }
        turn = (turn + 1) % programs.size();
        state.SetIterationTime(viewer / 1e3);
    }
    state.counters["viewer_ms"] = median(times[0]);
    state.counters["minimal_ms"] = median(times[1]);
    state.counters["bare_ms"] = median(times[2]);
    state.counters["ratio_minimal"] = median(times[0]) / median(times[1]);
    state.counters["ratio_bare"] = median(times[0]) / median(times[2]);
    state.counters["matched_ms"] = median(times[3]);
    state.counters["ratio_matched"] = median(times[0]) / median(times[3]);
    state.counters["viewer_cpu_ms"] = median(cpu[0]);
    state.counters["minimal_cpu_ms"] = median(cpu[1]);
    state.counters["matched_cpu_ms"] = median(cpu[3]);
    state.counters["cpu_ratio_minimal"] = median(cpu[0]) / median(cpu[1]);
    state.counters["cpu_ratio_matched"] = median(cpu[0]) / median(cpu[3]);
    state.counters["nobus_cpu_ms"] = median(cpu[4]);
    state.counters["nobus_cpu_ratio_matched"] = median(cpu[4]) / median(cpu[3]);
    if (programs.size() > 5) {
        state.counters["baseline_ms"] = median(times[5]);
        state.counters["baseline_ratio_minimal"] = median(times[5]) / median(times[1]);
    }
}
// The first chart draw of a process (fonts found, glyphs rasterised), beside
// the second, each process started afresh on the offscreen platform.
void BM_FirstChartDraw(benchmark::State& state)
{
    // Alternately a process that draws with nothing of the font system read
    // yet, and one whose font database is read before the draw is timed.
    std::vector<double> first, second, fontsReady;
    for (auto _ : state) {
        long long a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf(captureOutput(COLD_DRAW_EXE).c_str(), "first %lld second %lld", &a, &b) != 2
            || std::sscanf(captureOutput(COLD_DRAW_EXE, "fonts-ready").c_str(), "first %lld second %lld", &c, &d)
                != 2) {
            state.SkipWithError("colddraw wrote no times");
            return;
        }
        state.SetIterationTime(double(a) / 1e9);
        first.push_back(double(a) / 1e6);
        second.push_back(double(b) / 1e6);
        fontsReady.push_back(double(c) / 1e6);
    }
    state.counters["first_ms"] = median(first);
    state.counters["second_ms"] = median(second);
    state.counters["first_fonts_ready_ms"] = median(fontsReady);
}
BENCHMARK(BM_FirstChartDraw)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StartUp_X)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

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
