/*
 * Decides from the argument list what one run does, and words the messages for the terminal.
 * dispatch() gives the arguments to the handler of the subcommand named first, or else parses them
 * as viewer options; the result carries either collected output with an exit status or the options
 * to start the viewer with. Output is gathered as bytes and reaches the standard streams only in
 * writeCommandOutput(), so a refusal can be settled before anything is printed. The subcommand
 * table is built once and serves both the lookup and the help text.
 */
#include "commandline.h"

#include "foldcommand.h"
#include "mixcommand.h"
#include "plotcommand.h"
#include "valuecommands.h"

#include <QTextStream>

#include <QCommandLineParser>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef FLUVANE_VERSION
#error "FLUVANE_VERSION is defined by the build from the project's version"
#endif

namespace CommandLine {

namespace {

    // `fluvane mix`: its output (the table's bytes for `--output -`) and its
    // messages are collected, so that a refusal prints nothing on standard output.
    Subcommand mixSubcommand()
    {
        return { QStringLiteral("mix"), QStringLiteral("write the kerma table of a material of any composition"),
            mixUsage(), [](const QStringList& arguments) {
                Output result;
                {
                    // The streams buffer what is written to them and flush when destroyed; the
                    // inner block ends their lives before result.out is examined, cleared or
                    // returned. Without it, text could arrive after the clear() or be missing from
                    // the result.
                    QTextStream out(&result.out);
                    QTextStream err(&result.err);
                    result.status = runMixCommand(arguments, out, err);
                }
                // Whatever the command wrote before it failed is dropped; its messages in
                // result.err stay.
                if (result.status != 0)
                    result.out.clear();
                return result;
            } };
    }

    QVector<Subcommand> subcommandTable()
    {
        // The order here is the order in which usage() lists the subcommands.
        return { valueSubcommand(), ratioSubcommand(), mixSubcommand(), plotSubcommand(), foldSubcommand() };
    }

    QString viewerUsage()
    {
        return QStringLiteral("Usage: fluvane [--data DIR] [--lang en|ja]\n"
                              "       fluvane SUBCOMMAND [ARGUMENTS...]\n"
                              "       fluvane SUBCOMMAND --help\n"
                              "       fluvane --help | --version\n"
                              "\n"
                              "Without a subcommand, starts the viewer (a graphical session is needed).\n"
                              "\n"
                              "Viewer options:\n"
                              "  --data DIR     a folder holding Data-A and Data-B, to read the tables from\n"
                              "  --lang en|ja   the language of the windows (Japanese by default)\n"
                              "  -h, --help     print this help and exit\n"
                              "  -v, --version  print the version and exit\n"
                              "\n"
                              "An option given twice is refused, here and in every subcommand (plot's\n"
                              "--colour excepted: one per table).\n");
    }

    // One line, and where the usage is to be found.
    Output usageError(const QString& what)
    {
        // Status 2 marks a wrong command line; a failed write of the output gives 1 in
        // writeCommandOutput().
        Output out;
        out.err = (QStringLiteral("fluvane: ") + what + QStringLiteral(" (fluvane --help shows the usage)\n")).toUtf8();
        out.status = 2;
        return out;
    }

    Output printed(const QString& text)
    {
        Output out;
        out.out = text.toUtf8();
        return out;
    }

}

const QVector<Subcommand>& subcommands()
{
    // Built on the first call and kept until the process ends, so the pointers findSubcommand()
    // returns into it stay valid.
    static const QVector<Subcommand> table = subcommandTable();
    return table;
}

// The match is exact and case-sensitive; null when no subcommand has the name.
const Subcommand* findSubcommand(const QString& name)
{
    for (const Subcommand& s : subcommands()) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

// Expects foundNames to hold one entry per occurrence, as QCommandLineParser::optionNames() gives
// them. Occurrences are counted over all the names of an option, so "-h --help" finds "h" and
// "help", counts 2 for the one option and gives "--help is given twice". Only the first repeated
// option is reported.
std::optional<QString> repeatedOption(const QStringList& foundNames, const QList<QCommandLineOption>& options,
    const QList<QCommandLineOption>& repeatable)
{
    for (const QString& found : foundNames) {
        for (const QCommandLineOption& option : options) {
            const QStringList names = option.names();
            if (!names.contains(found))
                continue;
            bool mayRepeat = false;
            // Options are compared by their whole list of names, so an entry of repeatable must
            // carry the same names in the same order as in options.
            for (const QCommandLineOption& r : repeatable)
                mayRepeat = mayRepeat || r.names() == names;
            qsizetype count = 0;
            for (const QString& name : foundNames)
                count += names.contains(name) ? 1 : 0;
            // The option this name belongs to is settled; go on with the next name found.
            if (mayRepeat || count < 2)
                break;
            // The long name, as the help lists it.
            QString shown = names.constLast();
            for (const QString& name : names)
                if (name.size() > 1)
                    shown = name;
            // A name of one letter takes one dash, a longer one two.
            shown = (shown.size() > 1 ? QStringLiteral("--") : QStringLiteral("-")) + shown;
            return count == 2 ? QStringLiteral("%1 is given twice").arg(shown)
                              : QStringLiteral("%1 is given %2 times").arg(shown).arg(count);
        }
    }
    return std::nullopt;
}

QString version() { return QStringLiteral(FLUVANE_VERSION); }

// Makes text from the command line fit for a message on one line: control characters (below
// U+0020, and U+007F to U+009F) become \x and at least two hexadecimal digits, so a line feed
// shows as \x0A. Other characters pass unchanged.
QString printable(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

QString usage()
{
    QString text = viewerUsage();
    text += QStringLiteral("\nSubcommands (each also takes --help):\n");
    // The summaries line up two columns past the longest name: if that has 5 characters, each name
    // is padded to 7.
    qsizetype width = 0;
    for (const Subcommand& s : subcommands())
        width = qMax(width, s.name.size());
    for (const Subcommand& s : subcommands())
        text += QStringLiteral("  ") + s.name.leftJustified(width + 2) + s.summary + u'\n';
    for (const Subcommand& s : subcommands())
        text += u'\n' + s.usage;
    return text;
}

// Expects the program's name as the first argument. A subcommand is recognised only directly after
// it, and then none of the viewer's checks below apply.
Dispatch dispatch(const QStringList& arguments)
{
    Dispatch d;
    if (arguments.size() > 1) {
        if (const Subcommand* s = findSubcommand(arguments.at(1))) {
            // The handler sees neither the program's name nor the subcommand's.
            d.output = s->handler(arguments.mid(2));
            return d;
        }
    }

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption showVersion(QStringList { QStringLiteral("v"), QStringLiteral("version") });
    // The descriptions stay empty because the help text comes from usage(), not from the parser.
    const QCommandLineOption data(QStringLiteral("data"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("LANG"));
    // Qt's own options of the windowed program, passed on to it unchanged.
    const QCommandLineOption platform(QStringLiteral("platform"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption display(QStringLiteral("display"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption style(QStringLiteral("style"), QString(), QStringLiteral("NAME"));
    const QList<QCommandLineOption> known { help, showVersion, data, lang, platform, display, style };
    parser.addOptions(known);
    // "-platform" is one option, as Qt reads it, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() reports an error through its result, where process() would print and exit by itself.
    // It takes the first entry as the program's name, so an empty list is given one.
    if (!parser.parse(arguments.isEmpty() ? QStringList { QStringLiteral("fluvane") } : arguments)) {
        d.output = usageError(parser.errorText());
        return d;
    }
    // Comes before --help and --version, so giving either of them twice is refused too.
    if (const std::optional<QString> repeated = repeatedOption(parser.optionNames(), known)) {
        d.output = usageError(*repeated);
        return d;
    }
    // Before --help: "fluvane nosuch --help" names no subcommand to help with.
    if (!parser.positionalArguments().isEmpty()) {
        d.output = usageError(
            QStringLiteral("unknown subcommand: \"") + printable(parser.positionalArguments().constFirst()) + u'"');
        return d;
    }
    // Help wins over --version when both are given, and over the checks of values below: "--help
    // --lang fr" prints the help.
    if (parser.isSet(help)) {
        d.output = printed(usage());
        return d;
    }
    if (parser.isSet(showVersion)) {
        d.output = printed(QStringLiteral("fluvane ") + version() + u'\n');
        return d;
    }
    ViewerOptions options;
    options.dataDirectory = parser.value(data);
    options.language = parser.value(lang);
    options.qtPlatform = parser.value(platform);
    options.qtDisplay = parser.value(display);
    // Without --lang the value is empty, which is neither en nor ja; isSet() keeps that case from
    // being refused.
    if (parser.isSet(lang) && options.language != QLatin1String("en") && options.language != QLatin1String("ja")) {
        d.output = usageError(QStringLiteral("--lang takes en or ja, not \"") + options.language + u'"');
        return d;
    }
    // "--data=" parses as a set option with an empty value, which in the options would look the
    // same as no --data.
    if (parser.isSet(data) && options.dataDirectory.isEmpty()) {
        d.output = usageError(QStringLiteral("--data needs a folder"));
        return d;
    }
    // The only return that sets viewer; the earlier ones fill output instead.
    d.viewer = options;
    return d;
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList out;
    for (int i = 0; i < argc; ++i)
        out.append(QFile::decodeName(argv[i]));
    return out;
}

// Returns the process's exit status: the command's own, or 1 when standard output did not take
// everything, even if the command succeeded.
int writeCommandOutput(const Output& output)
{
    // Standard error first: a failing run has nothing for standard output.
    if (!output.err.isEmpty()) {
        std::fwrite(output.err.constData(), 1, size_t(output.err.size()), stderr);
        std::fflush(stderr);
    }
    if (output.out.isEmpty())
        return output.status;
    // Cleared so that the message below cannot name an error left by an earlier call.
    errno = 0;
    const size_t written = std::fwrite(output.out.constData(), 1, size_t(output.out.size()), stdout);
    // fwrite() may only have filled the stdio buffer; a full disk or closed pipe can first show
    // when it is flushed.
    const bool flushed = std::fflush(stdout) == 0;
    if (written != size_t(output.out.size()) || !flushed || std::ferror(stdout)) {
        // Kept before fprintf(), which may change errno.
        const int code = errno;
        std::fprintf(stderr, "fluvane: cannot write the output: %s\n", code ? std::strerror(code) : "write error");
        return 1;
    }
    return output.status;
}

// One sign is enough. DISPLAY and WAYLAND_DISPLAY count only when not empty, QT_QPA_PLATFORM even
// when empty.
bool graphicalSessionAvailable(const ViewerOptions& options)
{
    return !options.qtPlatform.isEmpty() || !options.qtDisplay.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

QString noGraphicalSessionMessage()
{
    return QStringLiteral("fluvane: the viewer needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is "
                          "set); the subcommands work without one: fluvane --help");
}

QString startFailureMessage(const QStringList& reasons)
{
    // Each reason is folded onto one line; blank ones and repeats are left out, and the order of
    // first appearance is kept.
    QStringList said;
    for (const QString& reason : reasons) {
        const QString line = reason.simplified();
        if (!line.isEmpty() && !said.contains(line))
            said << line;
    }
    // The quotes tell a variable set to nothing, shown as "", from one that is unset.
    const auto variable = [](const char* name) {
        return qEnvironmentVariableIsSet(name) ? QStringLiteral("\"%1\"").arg(qEnvironmentVariable(name))
                                               : QStringLiteral("unset");
    };
    // One arg() call fills all four places in a single pass, so a "%2" inside a reason or a
    // variable's value stays as it is.
    return QStringLiteral("fluvane: the viewer cannot start: no window system could be used (%1; DISPLAY %2, "
                          "WAYLAND_DISPLAY %3, QT_QPA_PLATFORM %4); the subcommands work without one: fluvane --help")
        .arg(said.isEmpty() ? QStringLiteral("Qt gave no reason") : said.join(QStringLiteral("; ")),
            variable("DISPLAY"), variable("WAYLAND_DISPLAY"), variable("QT_QPA_PLATFORM"));
}

// One object for the whole process, made on the first call; callers get a reference and can change
// it for everyone.
ViewerOptions& processViewerOptions()
{
    static ViewerOptions options;
    return options;
}

}
