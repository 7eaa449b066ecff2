// Each subcommand as a whole process (exec, loading, its work, exit) against
// a trivial Qt Core program that prints one line (corestart), started
// alternately in the same iterations; the counters are medians of wall-clock
// and processor time (user + system, from wait4) and their ratios. Budget:
// each subcommand ≤ 2× the Core program. FLUVANE_BASELINE_VIEWER=path adds
// another build of the executable to the same iterations (baseline_*
// counters), to compare two trees under equal load.
#include "median.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Bench::median;

struct Times {
    double wallMs = 0;
    double cpuMs = 0;
};

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Runs argv with standard output and error to /dev/null; false when it fails.
bool runOnce(const std::vector<std::string>& arguments, Times* times)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const double start = nowMs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    times->wallMs = nowMs() - start;
    times->cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void subcommand(benchmark::State& state, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), VIEWER_EXE);
    const std::vector<std::string> yardstick { CORE_START_EXE };
    std::vector<std::string> baseline;
    if (const char* other = std::getenv("FLUVANE_BASELINE_VIEWER")) {
        baseline = arguments;
        baseline[0] = other;
    }
    std::vector<double> wall, cpu, coreWall, coreCpu, baseWall, baseCpu;
    for (auto _ : state) {
        Times core, command, base;
        if (!runOnce(yardstick, &core) || !runOnce(arguments, &command)
            || (!baseline.empty() && !runOnce(baseline, &base))) {
            state.SkipWithError("a process failed");
            return;
        }
        baseWall.push_back(base.wallMs);
        baseCpu.push_back(base.cpuMs);
        coreWall.push_back(core.wallMs);
        coreCpu.push_back(core.cpuMs);
        wall.push_back(command.wallMs);
        cpu.push_back(command.cpuMs);
    }
    state.counters["wall_ms"] = median(wall);
    state.counters["cpu_ms"] = median(cpu);
    state.counters["core_wall_ms"] = median(coreWall);
    state.counters["core_cpu_ms"] = median(coreCpu);
    state.counters["wall_ratio"] = median(wall) / median(coreWall);
    state.counters["cpu_ratio"] = median(cpu) / median(coreCpu);
    if (!baseline.empty()) {
        state.counters["baseline_wall_ratio"] = median(baseWall) / median(coreWall);
        state.counters["baseline_cpu_ratio"] = median(baseCpu) / median(coreCpu);
    }
}

const std::string Muscle = FLUVANE_SOURCE_DIR "/Data-A/Muscle.csv";
const std::string Water = FLUVANE_SOURCE_DIR "/Data-B/Water.csv";

}

BENCHMARK_CAPTURE(subcommand, Version, std::vector<std::string> { "--version" })
    ->Iterations(41)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(subcommand, Value, std::vector<std::string> { "value", Muscle, "14" })
    ->Iterations(41)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(subcommand, Ratio, std::vector<std::string> { "ratio", Muscle, Water })
    ->Iterations(41)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(subcommand, Mix,
    std::vector<std::string> { "mix", "--title", "Water", "--density", "1", "--formula", "H2O", "--output", "-" })
    ->Iterations(41)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(subcommand, Fold,
    std::vector<std::string> { "fold", "--spectrum", "watt:0.988,2.249", "--reference", Water, Muscle })
    ->Iterations(41)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
