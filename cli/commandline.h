// The command line: the viewer's own options, and subcommands that print
// results without a window (`fluvane value`, `fluvane ratio`, ...).
//
// Everything here is Qt Core only and runs before any GUI application object
// exists, so `fluvane --help`, `--version` and every subcommand work without a
// display. Nothing is printed here: a run returns the whole text for standard
// output and standard error and the exit status, and the caller writes them
// (writeCommandOutput), so a failing command prints nothing on standard output.
//
// Exit status: 0 done; 2 bad usage or bad input (unknown option, unreadable
// table, energy outside a table's range, ...); 1 the output could not be
// written, or the viewer has no display.
#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace CommandLine {

// What a run prints and returns.
struct Output {
    QByteArray out; // standard output, UTF-8
    QByteArray err; // standard error, UTF-8
    int status = 0;
};

// One subcommand: `fluvane NAME ARGS...`.
struct Subcommand {
    QString name; // e.g. "value"
    QString summary; // one line for `fluvane --help`
    QString usage; // e.g. "fluvane value TABLE ENERGY...", then lines describing the arguments
    // Runs with the arguments after the name (`--help` among them is handled by the handler).
    std::function<Output(const QStringList& arguments)> handler;
};

// The table of subcommands, in the order `fluvane --help` lists them. A new
// subcommand is one more entry in subcommandTable() in commandline.cpp.
const QVector<Subcommand>& subcommands();
const Subcommand* findSubcommand(const QString& name);

// File names and typed text as shown in messages: control characters
// escaped as \xNN, so that a message stays on one line and shows what is there.
QString printable(const QString& text);

// The one rule for repeated options, in every subcommand and among the
// viewer's own options: each option may be given once (under any of its
// names), except those in `repeatable` (plot's --colour, one per table). For
// the first option given again, in command-line order, the line that refuses
// the call ("--size is given twice"); nothing when there is none.
std::optional<QString> repeatedOption(const QStringList& foundNames, const QList<QCommandLineOption>& options,
    const QList<QCommandLineOption>& repeatable = {});

// The version, from the build's one definition (CMake's project version).
QString version();

// The usage of the viewer and of every subcommand: what `fluvane --help` prints.
QString usage();

// The viewer's options, kept for the windows to read.
struct ViewerOptions {
    QString dataDirectory; // --data DIR: a folder holding Data-A and Data-B; empty when not given
    QString language; // --lang en|ja; empty when not given
    QString qtPlatform; // Qt's -platform NAME, passed on to Qt; empty when not given
    QString qtDisplay; // Qt's -display NAME (an X server), passed on to Qt; empty when not given
};

// Either the viewer is to start with these options, or the command line has
// answered (help, version, a subcommand, or a usage error) and the process
// ends with that output.
struct Dispatch {
    std::optional<ViewerOptions> viewer;
    Output output; // meaningful when !viewer
};

// `arguments` as QCoreApplication::arguments() gives them: the program first.
// A first argument that names a subcommand runs it; otherwise the arguments
// are the viewer's options.
Dispatch dispatch(const QStringList& arguments);

// The arguments of main(), decoded as QCoreApplication would, for use before
// any application object exists.
QStringList argumentsOf(int argc, char** argv);

// Writes out and err to standard output and standard error. Returns
// output.status, or 1 after a message on standard error when standard output
// could not be written whole (a full disk, a closed pipe).
int writeCommandOutput(const Output& output);

// Whether a window can be shown: DISPLAY or WAYLAND_DISPLAY is set, or
// QT_QPA_PLATFORM, -platform or -display names one (then Qt decides, and
// startFailureMessage() words its refusal).
bool graphicalSessionAvailable(const ViewerOptions& options);

// The one line printed when there is none.
QString noGraphicalSessionMessage();

// The one line printed when Qt could start no window system: `reasons` are
// Qt's own words while it tried (a display that does not answer, a platform
// that does not exist), in order.
QString startFailureMessage(const QStringList& reasons);

// The options the viewer was started with (set by main before any window exists).
ViewerOptions& processViewerOptions();

}
