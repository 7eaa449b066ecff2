// Figures against a reference plotting program: the save path of a 605×605
// chart with four curves to PNG (drawing the figure, encoding, the safe save),
// and the whole `fluvane plot` process for one table, each timed beside
// gnuplot (pngcairo) making the same 117-point log-log PNG in the same
// iteration; and the whole process for four tables in PNG, SVG and PDF beside
// gnuplot's pngcairo, svg and pdfcairo terminals. Counters give each side's
// median and their ratio. Skipped when gnuplot is not installed.
#include "benchsupport.h"

#include "chartexport.h"
#include "chartframe.h"
#include "kermatablefile.h"
#include "linestyles.h"
#include "palette.h"
#include "pngencoder.h"
#include "screenunits.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <vector>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

using Bench::median;

const QSize ChartClient(605, 605);
// The order matters: table 0 alone serves the single-curve benchmarks, and all four make up the
// figure on both sides. Indexes and counts used below must stay within this array.
const char* const Tables[] = { "Data-A/Muscle.csv", "Data-A/Lung.csv", "Data-A/Adipose.csv", "Data-B/Water.csv" };

QString table(int i) { return Bench::sourceDir() + u'/' + QString::fromLatin1(Tables[i]); }

// The saved figure's chart: the frame and the first four tables, each its own
// series in its default colour, with their legend. False when a table is not
// readable.
bool plotFigure(ChartCanvas& canvas, QVector<LegendEntry>& legend)
{
    DrawChartFrame(canvas);
    for (int i = 0; i < 4; ++i) {
        // A new state for each table, so nothing read for one curve carries over to the next. A
        // failed read returns at once with the canvas and legend partly filled; the callers then
        // give up the benchmark.
        ViewState view;
        if (ReadTableFile(table(i), view))
            return false;
        // Set before PlotCurve, which takes the colour from the state; the legend entry uses the
        // same index, so line and legend match.
        view.ColorIndex = LineStyles::defaultColourIndex(i);
        canvas.setSeries(i);
        PlotCurve(canvas, view);
        legend.append({ QFileInfo(table(i)).baseName(), PaletteColor(view.ColorIndex), 0 });
    }
    return true;
}

// Runs a program to its end with its output thrown away; seconds, or -1.
double runProcess(const std::vector<std::string>& argv, bool withoutDisplay)
{
    // The child gets a filtered copy of the environment. With withoutDisplay set, the variables
    // naming a display or a Qt platform are dropped, so the child cannot pick up the desktop
    // session; this process keeps its own environment.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s(*e);
        if (withoutDisplay
            && (s.rfind("DISPLAY=", 0) == 0 || s.rfind("WAYLAND_DISPLAY=", 0) == 0
                || s.rfind("QT_QPA_PLATFORM=", 0) == 0))
            continue;
        env.push_back(s);
    }
    // posix_spawn takes null-terminated arrays of char*. The pointers refer into env and copy, so
    // both must be complete before data() is taken and must outlive the call; adding a string
    // later could move the others.
    std::vector<char*> envp, args;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    // A copy, since argv is const and the array needs pointers to non-const char.
    std::vector<std::string> copy = argv;
    for (std::string& s : copy)
        args.push_back(s.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The clock starts after the arrays are ready and stops once the child has been waited for, so
    // it covers spawning, the whole run and the exit.
    const auto start = Bench::Clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so args[0] has to be a path to the program. It reports
    // failure through its return value, not through errno.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // Only a normal exit with status 0 counts; a child ended by a signal or returning an error
    // yields -1 instead of a misleadingly short time.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return Bench::secondsSince(start);
}

// A gnuplot script drawing `count` tables as a log-log PNG of 605×605 pixels.
QString gnuplotScript(const QString& folder, int count)
{
    QString plots;
    // Builds one comma-separated plot list: no separator before the first table, ", " before each
    // later one. Every entry skips two lines, plots column 1 against column 2 and takes the file's
    // base name as its title.
    for (int i = 0; i < count; ++i)
        plots += QStringLiteral("%1'%2' skip 2 using 1:2 with lines lw 2 title '%3'")
                     .arg(i ? QStringLiteral(", ") : QString(), table(i), QFileInfo(table(i)).baseName());
    // The count is part of both file names, so a script for one table and one for four do not
    // collide: plot1.gp writes gnuplot1.png, plot4.gp writes gnuplot4.png.
    QString path = QDir(folder).filePath(QStringLiteral("plot%1.gp").arg(count));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return QString();
    // Both texts go into a single arg() call, which replaces the markers in one pass; with chained
    // calls, a marker-like sequence inside a path could be replaced too.
    script.write(QStringLiteral("set terminal pngcairo size 605,605\n"
                                "set output '%1'\n"
                                "set datafile separator ','\n"
                                "set logscale xy\n"
                                "set format '%%.1E'\n"
                                "set xrange [1e-8:1e2]\n"
                                "set yrange [1e-20:1e-13]\n"
                                "set xlabel 'Energy  MeV'\n"
                                "set ylabel 'Gy m^2'\n"
                                "set grid\n"
                                "plot %2\n")
                     .arg(QDir(folder).filePath(QStringLiteral("gnuplot%1.png").arg(count)), plots)
                     .toUtf8());
    return path;
}

// The full path, as runProcess needs it, or an empty string when gnuplot is not found, which the
// benchmarks take as the sign to skip.
std::string gnuplotPath() { return QStandardPaths::findExecutable(QStringLiteral("gnuplot")).toStdString(); }

// Each iteration saves the figure in this process and then runs gnuplot as a child, so gnuplot's
// side also includes starting a process. Alternating the two exposes both to much the same load on
// the machine.
void BM_SavePngAgainstGnuplot(benchmark::State& state)
{
    const std::string gnuplot = gnuplotPath();
    QTemporaryDir folder;
    const QString script = gnuplotScript(folder.path(), 4);
    if (gnuplot.empty() || script.isEmpty()) {
        state.SkipWithError("gnuplot is not installed");
        return;
    }
    ChartCanvas canvas(ChartClient);
    QVector<LegendEntry> legend;
    if (!plotFigure(canvas, legend)) {
        state.SkipWithError("shipped table not readable");
        return;
    }
    const QString target = folder.filePath(QStringLiteral("figure.png"));
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        const auto start = Bench::Clock::now();
        // The exporter is built inside the timed span, so its set-up counts as part of saving;
        // plotting the curves on the canvas was done before the loop.
        ChartExporter exporter(canvas);
        exporter.setLegend(legend);
        if (!exporter.save(target, ChartExporter::Format::Png)) {
            state.SkipWithError("the figure was not saved");
            return;
        }
        const double saved = Bench::secondsSince(start);
        const double reference = runProcess({ gnuplot, script.toStdString() }, false);
        if (reference < 0) {
            state.SkipWithError("gnuplot failed");
            return;
        }
        // Only the save is reported as the iteration's time; gnuplot's run shows up in the
        // counters alone.
        state.SetIterationTime(saved);
        ours.push_back(saved * 1e3);
        theirs.push_back(reference * 1e3);
    }
    state.counters["save_ms"] = median(ours);
    state.counters["gnuplot_ms"] = median(theirs);
    // Below 1 means the save was faster: 6 ms against 24 ms gives 0.25.
    state.counters["ratio"] = median(ours) / median(theirs);
}
// UseManualTime makes the library use the values given to SetIterationTime. The fixed, odd count
// makes each median a measured value, the eleventh of 21.
BENCHMARK(BM_SavePngAgainstGnuplot)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// The figure's PNG encoding alone: Qt's writer at its default level (-1) and
// at level 1 (quality 80), and the save path's encoder (0).
void BM_EncodeFigurePng(benchmark::State& state)
{
    ChartCanvas canvas(ChartClient);
    DrawChartFrame(canvas);
    ViewState view;
    ReadTableFile(table(0), view);
    PlotCurve(canvas, view);
    // Rendered once before the loop, so the drawing stays out of the encoder's timing.
    const QImage image = ChartExporter(canvas).image(1.0);
    qint64 bytes = 0;
    for (auto _ : state) {
        // A fresh array each time, so its size afterwards is that of one encoded image.
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        if (state.range(0) == 0) {
            QString error;
            writeFastPng(image, buffer, &error);
        } else {
            QImageWriter writer(&buffer, QByteArrayLiteral("png"));
            writer.setQuality(int(state.range(0)));
            writer.write(image);
        }
        bytes = out.size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EncodeFigurePng)->Arg(-1)->Arg(80)->Arg(0)->Unit(benchmark::kMillisecond);

// The save path's encoder on the saved figure (four curves and the legend),
// deflating in 1, 2, 4 or 8 stripes at once; 0: as many as it chooses.
void BM_EncodeFigureStripes(benchmark::State& state)
{
    ChartCanvas canvas(ChartClient);
    QVector<LegendEntry> legend;
    if (!plotFigure(canvas, legend)) {
        state.SkipWithError("shipped table not readable");
        return;
    }
    ChartExporter exporter(canvas);
    exporter.setLegend(legend);
    const QImage image = exporter.image(1.0);
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QString error;
        writeFastPng(image, buffer, &error, int(state.range(0)));
        bytes = out.size();
    }
    state.counters["bytes"] = double(bytes);
}
// The stripes may be deflated on several threads, and CPU time is by default that of the main
// thread only; wall-clock time shows what the stripes gain.
BENCHMARK(BM_EncodeFigureStripes)
    ->ArgName("stripes")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Drawing the figure alone, four curves.
void BM_DrawFigure(benchmark::State& state)
{
    ChartCanvas canvas(ChartClient);
    QVector<LegendEntry> legend;
    if (!plotFigure(canvas, legend)) {
        state.SkipWithError("shipped table not readable");
        return;
    }
    ChartExporter exporter(canvas);
    exporter.setLegend(legend);
    // Argument 0 times rendering the image, argument 1 rendering, encoding and writing the file;
    // the difference between the two is the cost of the last two steps.
    if (state.range(0) == 0) {
        for (auto _ : state)
            benchmark::DoNotOptimize(exporter.image(1.0).constBits());
        return;
    }
    // The whole save path, as the window's save takes it.
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("figure.png"));
    for (auto _ : state) {
        if (!exporter.save(target, ChartExporter::Format::Png))
            state.SkipWithError("the figure was not saved");
    }
}
BENCHMARK(BM_DrawFigure)->ArgName("save")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// `fluvane plot` (`plot`, without a display) and gnuplot (`reference`) as
// whole processes, alternating in each iteration; the iteration's time is
// ours, the counters both sides' medians and their ratio.
void plotAgainstGnuplot(
    benchmark::State& state, const std::vector<std::string>& plot, const std::vector<std::string>& reference)
{
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        const double mine = runProcess(plot, true);
        const double gnuplot = runProcess(reference, false);
        if (mine < 0 || gnuplot < 0) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(mine);
        ours.push_back(mine * 1e3);
        theirs.push_back(gnuplot * 1e3);
    }
    state.counters["plot_ms"] = median(ours);
    state.counters["gnuplot_ms"] = median(theirs);
    state.counters["ratio"] = median(ours) / median(theirs);
}

void BM_PlotProcessAgainstGnuplot(benchmark::State& state)
{
    const std::string gnuplot = gnuplotPath();
    QTemporaryDir folder;
    const QString script = gnuplotScript(folder.path(), 1);
    if (gnuplot.empty() || script.isEmpty()) {
        state.SkipWithError("gnuplot is not installed");
        return;
    }
    const std::vector<std::string> plot { VIEWER_EXE, "plot", "--output",
        folder.filePath(QStringLiteral("plot.png")).toStdString(), table(0).toStdString() };
    plotAgainstGnuplot(state, plot, { gnuplot, script.toStdString() });
}
BENCHMARK(BM_PlotProcessAgainstGnuplot)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// A gnuplot script drawing the four tables with `terminal` (svg, pngcairo,
// pdfcairo) at the size of `fluvane plot`'s default figure, 800×633 pixels,
// with the axis titles `fluvane plot --lang` draws in `language`.
QString gnuplotFormatScript(const QString& folder, const QString& terminal, const QString& suffix, bool japanese)
{
    QString plots;
    for (int i = 0; i < 4; ++i)
        plots += QStringLiteral("%1'%2' skip 2 using 1:2 with lines lw 2 title '%3'")
                     .arg(i ? QStringLiteral(", ") : QString(), table(i), QFileInfo(table(i)).baseName());
    const QString size = suffix == QLatin1String("pdf") ? QStringLiteral("8.333in,6.594in") : QStringLiteral("800,633");
    const QString xTitle = japanese ? QStringLiteral("中性子エネルギー (MeV)") : QStringLiteral("Neutron energy (MeV)");
    const QString yTitle = japanese ? QStringLiteral("カーマ係数 (Gy m^2)") : QStringLiteral("Kerma factor (Gy m^2)");
    QString path = QDir(folder).filePath(QStringLiteral("formats-%1.gp").arg(suffix));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return QString();
    script.write(
        QStringLiteral("set encoding utf8\n"
                       "set terminal %1 size %2\n"
                       "set output '%3'\n"
                       "set datafile separator ','\n"
                       "set logscale xy\n"
                       "set format '%%.1E'\n"
                       "set xrange [1e-8:1e2]\n"
                       "set yrange [1e-20:1e-13]\n"
                       "set xlabel '%4'\n"
                       "set ylabel '%5'\n"
                       "set grid\n"
                       "plot %6\n")
            .arg(terminal, size, QDir(folder).filePath(QStringLiteral("gnuplot.") + suffix), xTitle, yTitle, plots)
            .toUtf8());
    return path;
}

// The whole `fluvane plot` process for four tables in each format beside
// gnuplot's terminal for it, alternating in each iteration: 0 PNG against
// pngcairo, 1 SVG against svg, 2 PDF against pdfcairo; both with English axis
// titles (language 0) or both with Japanese ones (language 1).
void BM_PlotFormatsAgainstGnuplot(benchmark::State& state)
{
    static const char* const Suffixes[] = { "png", "svg", "pdf" };
    static const char* const Terminals[] = { "pngcairo", "svg", "pdfcairo" };
    const QString suffix = QString::fromLatin1(Suffixes[state.range(0)]);
    const std::string gnuplot = gnuplotPath();
    QTemporaryDir folder;
    const bool japanese = state.range(1) == 1;
    const QString script
        = gnuplotFormatScript(folder.path(), QString::fromLatin1(Terminals[state.range(0)]), suffix, japanese);
    if (gnuplot.empty() || script.isEmpty()) {
        state.SkipWithError("gnuplot is not installed");
        return;
    }
    std::vector<std::string> plot { VIEWER_EXE, "plot", "--lang", japanese ? "ja" : "en", "--output",
        folder.filePath(QStringLiteral("plot.") + suffix).toStdString() };
    for (int i = 0; i < 4; ++i)
        plot.push_back(table(i).toStdString());
    plotAgainstGnuplot(state, plot, { gnuplot, script.toStdString() });
}
BENCHMARK(BM_PlotFormatsAgainstGnuplot)
    ->ArgNames({ "format", "language" })
    ->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

void setUp() { installFontSubstitutes(); }

}

// Fonts and text drawing need a QGuiApplication; a QCoreApplication would not be enough here.
FLUVANE_BENCH_MAIN(QGuiApplication, setUp)
