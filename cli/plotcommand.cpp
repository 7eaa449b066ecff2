/*
 * Turns the arguments of `fluvane plot` into a figure request, has an installed renderer draw it,
 * and delivers the bytes. run() drives this: parsePlotArguments() checks the options, then reads
 * the tables, and gives either a complete request or an Output that already answers the command.
 * Only a complete request reaches the renderer, and nothing is written to standard output or a
 * file until it has drawn the figure. The renderer sits in one shared slot, which
 * setFigureRenderer() must fill before a figure is asked for. Status 2 marks a refused request,
 * status 1 a failure to draw or save.
 */
#include "plotcommand.h"

#include "interfacelanguage.h"
#include "kermatablefile.h"
#include "linestyles.h"
#include "safesave.h"
#include "tableinput.h"
#include "viewersettings.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <memory>

#include <cmath>

#include <variant>

namespace CommandLine {

namespace {

    const QString Command = QStringLiteral("plot");

    // Printed by --help and handed on by plotSubcommand(). The limits and words in it are plain
    // text, not taken from the checks in parsePlotArguments(), so a change there, such as to the 4
    // to 200 points of --font-size, has to be made here as well.
    const QString PlotUsage
        = QStringLiteral("Usage: fluvane plot --output FILE [--size WIDTHxHEIGHT] [OPTION]... TABLE...\n"
                         "  Draws the tables on log-log axes, or their ratios to a reference, with a\n"
                         "  legend naming every curve in its colour and line style, and writes the\n"
                         "  figure without a display.\n"
                         "  --output FILE         PNG, SVG or PDF by the extension (.png, .svg, .pdf);\n"
                         "                        - writes PNG to standard output; an existing file is\n"
                         "                        replaced, a character device or a FIFO with a reader\n"
                         "                        is written into, a socket is refused\n"
                         "  --size WIDTHxHEIGHT   the whole figure in pixels at 96 dpi (default: a data\n"
                         "                        area the size of the viewer's chart, with its labels,\n"
                         "                        titles and legend around it); labels, titles and legend\n"
                         "                        are placed from the size and the font, and a size too\n"
                         "                        small for them is refused, naming the smallest that fits\n"
                         "  --styles              every curve after the first dashed, dotted, dash-dotted ...\n"
                         "  --colour COLOUR       red, blue, darkgreen or black: the first --colour is the\n"
                         "                        first table's colour, the second the second's, ...\n"
                         "  --ratio REFERENCE     every table divided by the table REFERENCE (one of the\n"
                         "                        TABLEs, or another table file) on a linear ratio axis\n"
                         "                        with a line at 1, as the viewer's ratio window draws it\n"
                         "  --energies E1,E2      the energy axis from E1 to E2 MeV (default 1E-8,1E+2)\n"
                         "  --kerma K1,K2         the kerma-factor axis from K1 to K2 Gy m2 (default\n"
                         "                        1E-20,1E-13); not with --ratio\n"
                         "  --font-size PT        the axis texts in PT points at 96 dpi (default 15.75,\n"
                         "                        the legend a little smaller), 4 to 200\n"
                         "  --ticks decimal|power tick labels as 1.0E-8 (default) or as 10 to the power -8\n"
                         "  --grid all|major|none grid lines at every multiple of a decade with the minor\n"
                         "                        ones lighter (default), at decades only, or none\n"
                         "  --legend outside|inside|none\n"
                         "                        the legend beside the axes (default), in a box in the\n"
                         "                        top corner that hides less of the curves, or none\n"
                         "  --lang en|ja          the language of the axis titles (default: the viewer's\n"
                         "                        setting, else Japanese)\n"
                         "  Tables without a colour take red, blue, dark green and black in turn; a colour\n"
                         "  used again is drawn with the next line style. For a grey print give --styles,\n"
                         "  or --colour black for every table.\n"
                         "  TABLE - reads a table from standard input (once per command); its title\n"
                         "  names its curve.\n"
                         "  An option given twice is refused, --colour excepted.\n");

    FigureRenderer& renderer()
    {
        // Built at the first call and kept for the whole run, so a renderer can be installed
        // however early the program does it. It is returned by reference because
        // setFigureRenderer() assigns through it; until then it is empty, which run() tests.
        static FigureRenderer installed;
        return installed;
    }

    // Each line becomes a message with the same head, so several unreadable tables give several
    // lines in one answer. The default status 2 fits refused arguments; run() passes 1 where
    // drawing or saving fails.
    Output failure(const QStringList& lines, int status = 2, bool withUsage = false)
    {
        Output out;
        for (const QString& line : lines)
            out.err += (QStringLiteral("fluvane plot: ") + line
                + (withUsage ? QStringLiteral(" (fluvane plot --help shows the usage)") : QString()) + u'\n')
                           .toUtf8();
        out.status = status;
        return out;
    }

    std::optional<FigureRequest::Format> formatOf(const QString& path)
    {
        if (path == QStringLiteral("-"))
            return FigureRequest::Format::Png;
        // suffix() is what follows the last dot, and lower case makes the check blind to case:
        // fig.v2.SVG gives svg. A name without a dot matches none of the three and ends in
        // nullopt.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QStringLiteral("png"))
            return FigureRequest::Format::Png;
        if (suffix == QStringLiteral("svg"))
            return FigureRequest::Format::Svg;
        if (suffix == QStringLiteral("pdf"))
            return FigureRequest::Format::Pdf;
        return std::nullopt;
    }

    // "LOW,HIGH" of an axis: two positive numbers, the first below the second.
    std::variant<FigureRequest::Range, QString> rangeOf(const QString& option, const QString& text, const char* unit)
    {
        // Both flags stay false unless there are exactly two parts, so "1", "1,2,3" and "x,y" all
        // end in the same refusal below. Blanks around a number are trimmed, so "1, 20" is
        // accepted.
        const QStringList parts = text.split(u',');
        bool lowOk = false, highOk = false;
        const double low = parts.size() == 2 ? parts[0].trimmed().toDouble(&lowOk) : 0;
        const double high = parts.size() == 2 ? parts[1].trimmed().toDouble(&highOk) : 0;
        const QString head = QStringLiteral("%1 \"%2\": ").arg(option, CommandLine::printable(text));
        if (!lowOk || !highOk || !std::isfinite(low) || !std::isfinite(high) || low <= 0 || high <= 0)
            return head
                + QStringLiteral("give two positive numbers in %1, low first, like %2")
                      .arg(QLatin1String(unit),
                          option == QStringLiteral("--energies") ? QStringLiteral("1,20")
                                                                 : QStringLiteral("1E-16,1E-14"));
        if (low == high)
            return head + QStringLiteral("the range is empty: the two ends must differ");
        // The advice shows the two ends swapped: "20,1" is answered with (1,20). After this test
        // low < high holds for every Range that is returned.
        if (low > high)
            return head
                + QStringLiteral("the range is inverted: give the low end first (%1,%2)")
                      .arg(parts[1].trimmed(), parts[0].trimmed());
        return FigureRequest::Range { low, high };
    }

    // One of the words an option takes, as its index; -1 when it is none of them.
    int wordIndex(const QString& value, const QStringList& words) { return int(words.indexOf(value)); }

    Output run(const QStringList& arguments)
    {
        QString path;
        auto parsed = parsePlotArguments(arguments, &path);
        // An Output here is the whole answer, be it the help text or a refusal, and is returned
        // before the renderer is looked at. Help and argument errors therefore work even in a
        // program that has no renderer installed.
        if (auto* answer = std::get_if<Output>(&parsed))
            return *answer;
        const FigureRequest& request = std::get<FigureRequest>(parsed);
        if (!renderer())
            return failure({ QStringLiteral("this program cannot draw figures") }, 1);
        QByteArray bytes;
        // `refused` tells a request that cannot be met (status 2) from a drawing that failed
        // (status 1). Returning here also means that an existing output file is left alone when
        // there is no figure to put in it.
        if (const std::optional<FigureFailure> problem = renderer()(request, &bytes))
            return failure({ problem->what }, problem->refused ? 2 : 1);
        Output out;
        if (path == QStringLiteral("-")) {
            out.out = bytes;
            return out;
        }
        if (const std::optional<QString> failed = saveFileSafely(path, bytes))
            return failure({ *failed }, 1);
        return out;
    }

}

// Takes the function over and replaces any earlier one. Installing an empty function leaves the
// program unable to draw, which run() answers with status 1.
void setFigureRenderer(FigureRenderer r) { renderer() = std::move(r); }

// The options are checked first and the tables read last, so a mistyped option is reported without
// reading a table. *outputPath is set as soon as --output is accepted, before the other checks, so
// it has a meaning for the caller only together with a FigureRequest. The pointer is written
// through without a test and must not be null.
std::variant<FigureRequest, Output> parsePlotArguments(const QStringList& arguments, QString* outputPath)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption output(QStringLiteral("output"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption size(QStringLiteral("size"), QString(), QStringLiteral("WIDTHxHEIGHT"));
    const QCommandLineOption styles(QStringLiteral("styles"));
    const QCommandLineOption colour(QStringLiteral("colour"), QString(), QStringLiteral("COLOUR"));
    const QCommandLineOption ratio(QStringLiteral("ratio"), QString(), QStringLiteral("REFERENCE"));
    const QCommandLineOption energies(QStringLiteral("energies"), QString(), QStringLiteral("E1,E2"));
    const QCommandLineOption kerma(QStringLiteral("kerma"), QString(), QStringLiteral("K1,K2"));
    const QCommandLineOption fontSize(QStringLiteral("font-size"), QString(), QStringLiteral("PT"));
    const QCommandLineOption ticks(QStringLiteral("ticks"), QString(), QStringLiteral("STYLE"));
    const QCommandLineOption grid(QStringLiteral("grid"), QString(), QStringLiteral("LINES"));
    const QCommandLineOption legend(QStringLiteral("legend"), QString(), QStringLiteral("PLACE"));
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("LANG"));
    // The same list feeds the parser and the check for repeated options, so a new option has to be
    // added here to be known to both.
    const QList<QCommandLineOption> options { help, output, size, styles, colour, ratio, energies, kerma, fontSize,
        ticks, grid, legend, lang };
    parser.addOptions(options);
    // parse() takes the first entry as the program's name and skips it, so a name is put in front;
    // without it the first real argument would be lost. Unlike process(), parse() returns on an
    // error instead of ending the program, which lets the message go out through failure().
    if (!parser.parse(QStringList { QStringLiteral("fluvane plot") } + arguments))
        return failure({ parser.errorText() }, 2, true);
    // Only --colour is exempt, as it is given once per table. The other options with a value come
    // at most once from here on, so taking the last value below is taking the only one.
    if (const std::optional<QString> repeated = repeatedOption(parser.optionNames(), options, { colour }))
        return failure({ *repeated }, 2, true);
    // Help comes before --output and the tables are asked for, so `fluvane plot --help` works
    // alone. An unknown option beside it is still refused, because the parser has already run.
    if (parser.isSet(help)) {
        Output out;
        out.out = PlotUsage.toUtf8();
        return out;
    }

    FigureRequest request;
    const QStringList outputs = parser.values(output);
    if (outputs.isEmpty())
        return failure({ QStringLiteral("--output FILE is needed") }, 2, true);
    const QString& path = outputs.constFirst();
    const std::optional<FigureRequest::Format> format = formatOf(path);
    // The name alone is judged here; nothing is opened or created. Whether the file can be written
    // shows only when run() saves it.
    if (path.isEmpty() || !format)
        return failure({ QStringLiteral("--output \"%1\": the name must end in .png, .svg or .pdf, or be - "
                                        "for PNG on standard output")
                             .arg(CommandLine::printable(path)) });
    request.format = *format;
    *outputPath = path;

    if (parser.isSet(size)) {
        const QString text = parser.value(size);
        // At most six digits a side keep toInt() well within int. A text that does not match
        // leaves both sides 0, which the lower bound refuses. 800x600 and 16384X1 pass; 16385x600
        // matches the pattern but exceeds MaxFigureSide.
        static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,6})[xX]([0-9]{1,6})$"));
        const QRegularExpressionMatch m = pattern.match(text);
        const int width = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int height = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (width < 1 || height < 1 || width > MaxFigureSide || height > MaxFigureSide)
            return failure({ QStringLiteral("--size \"%1\": give WIDTHxHEIGHT in pixels, each 1 to %2, like 800x600")
                                 .arg(CommandLine::printable(text))
                                 .arg(MaxFigureSide) });
        request.size = QSize(width, height);
    }

    if (parser.isSet(energies)) {
        auto range = rangeOf(QStringLiteral("--energies"), parser.values(energies).constLast(), "MeV");
        if (const auto* problem = std::get_if<QString>(&range))
            return failure({ *problem });
        request.energies = std::get<FigureRequest::Range>(range);
    }
    if (parser.isSet(kerma)) {
        if (parser.isSet(ratio))
            return failure(
                { QStringLiteral("--kerma sets the kerma-factor axis, which a --ratio figure does not have") });
        auto range = rangeOf(QStringLiteral("--kerma"), parser.values(kerma).constLast(), "Gy m2");
        if (const auto* problem = std::get_if<QString>(&range))
            return failure({ *problem });
        request.kermas = std::get<FigureRequest::Range>(range);
    }
    if (parser.isSet(fontSize)) {
        const QString text = parser.values(fontSize).constLast();
        bool ok = false;
        const double points = text.toDouble(&ok);
        if (!ok || !(points >= 4 && points <= 200))
            return failure({ QStringLiteral("--font-size \"%1\": give the size in points, 4 to 200, like 12")
                                 .arg(CommandLine::printable(text)) });
        request.fontSize = points;
    }
    // One list drives the four options that take a fixed word. Its order matters twice: the rows
    // match the slots of chosen[], and a word's place in its row is the number that is turned into
    // the enum value below, so neither can be reordered alone.
    const struct {
        const QCommandLineOption& option;
        QStringList words;
    } choices[] = {
        { ticks, { QStringLiteral("decimal"), QStringLiteral("power") } },
        { grid, { QStringLiteral("all"), QStringLiteral("major"), QStringLiteral("none") } },
        { legend, { QStringLiteral("outside"), QStringLiteral("inside"), QStringLiteral("none") } },
        { lang, { QStringLiteral("en"), QStringLiteral("ja") } },
    };
    // What holds for an option that is not given: the first word of ticks, grid and legend
    // (decimal, all, outside), and -1 for lang, which has no fixed word as its default and is
    // settled from the settings further down.
    int chosen[4] = { 0, 0, 0, -1 };
    for (int i = 0; i < 4; ++i) {
        if (!parser.isSet(choices[i].option))
            continue;
        const QString value = parser.values(choices[i].option).constLast();
        chosen[i] = wordIndex(value, choices[i].words);
        // The words are compared exactly, so `--grid All` gives -1 and is refused. The message
        // joins all words but the last with commas and puts "or" before the last: "give all, major
        // or none".
        if (chosen[i] < 0)
            return failure({ QStringLiteral("--%1 \"%2\": give %3 or %4")
                                 .arg(choices[i].option.names().constFirst(), CommandLine::printable(value),
                                     choices[i].words.mid(0, choices[i].words.size() - 1).join(QStringLiteral(", ")),
                                     choices[i].words.constLast()) });
    }
    request.ticks = chosen[0] == 1 ? FigureRequest::Ticks::Power : FigureRequest::Ticks::Decimal;
    request.grid = FigureRequest::Grid(chosen[1]); // all, major, none in the enum's order
    request.legend = FigureRequest::Legend(chosen[2]); // outside, inside, none likewise
    {
        // --lang for this run, else the viewer's setting, else Japanese. A
        // settings file that is not a regular file is not opened (it could
        // block the run); the setting is then passed over.
        const QString option = chosen[3] < 0 ? QString() : choices[3].words[chosen[3]];
        const std::unique_ptr<QSettings> settings = ViewerSettings::checkFiles() ? nullptr : ViewerSettings::open();
        request.language
            = (settings ? InterfaceLanguage::choose(option, *settings) : InterfaceLanguage::choose(option)).language;
    }

    const QStringList tables = parser.positionalArguments();
    if (tables.isEmpty())
        return failure({ QStringLiteral("at least one TABLE is needed") }, 2, true);
    const QStringList colourNames = parser.values(colour);
    // Colours pair with tables by position, so a surplus one would go unnoticed in the loop below.
    // Fewer are fine: with three tables and one `--colour black`, the first is black and the
    // others take the default colours of places 1 and 2.
    if (colourNames.size() > tables.size())
        return failure({ QStringLiteral("%1 colours for %2 tables: give at most one --colour per table")
                             .arg(colourNames.size())
                             .arg(tables.size()) });
    // Holds one entry per curve, in the order of request.curves. figureStyles() works from this
    // list at the end, so code that adds a curve has to add its colour as well.
    QVector<qint16> colours;
    for (int i = 0; i < tables.size(); ++i) {
        if (i >= colourNames.size()) {
            colours.append(LineStyles::defaultColourIndex(i));
            continue;
        }
        const std::optional<qint16> index = LineStyles::colourIndexByName(colourNames[i]);
        if (!index)
            return failure({ QStringLiteral("--colour \"%1\" (number %2): the colours are %3")
                                 .arg(CommandLine::printable(colourNames[i]))
                                 .arg(i + 1)
                                 .arg(LineStyles::colourNames().join(QStringLiteral(", "))) });
        colours.append(*index);
    }

    // Asked before any table is read, because the first read of standard input would use it up and
    // leave nothing for the second.
    const QString twice = TableInput::repeatedStandardInput(tables);
    if (!twice.isEmpty())
        return failure({ twice }, 2, true);
    // Every table is read before anything is drawn; each that cannot be read is named.
    QStringList problems;
    // Collects the names of the TABLE arguments only. They become the figure's title, so a
    // reference that is read just for --ratio does not appear in it.
    QStringList names;
    TableInput input;
    for (int i = 0; i < tables.size(); ++i) {
        auto read = input.read(tables[i]);
        // The loop goes on after a bad table so that all of them are named in one run. From then
        // on places in request.curves no longer match those in `tables`, but a problem always ends
        // in failure() before the request is returned.
        if (const auto* error = std::get_if<TableReadError>(&read)) {
            problems.append(CommandLine::printable(error->message()));
            continue;
        }
        const KermaTable& table = std::get<KermaTable>(read);
        PlottedCurve curve;
        curve.path = tables[i] == QStringLiteral("-") ? standardInputName() : tables[i];
        curve.name = tableName(tables[i], table);
        curve.colorIndex = colours[i];
        // The points are copied because `table` lives inside `read` and is gone at the end of this
        // pass, while the curve travels on in the request.
        curve.energies = QVector<double>(table.energies.cbegin(), table.energies.cend());
        curve.kermas = QVector<double>(table.kermas.cbegin(), table.kermas.cend());
        request.curves.append(curve);
        names.append(curve.name);
    }
    // The reference of a ratio figure: one of the tables, or a table of its own.
    if (parser.isSet(ratio)) {
        const QString reference = parser.values(ratio).constLast();
        // Stops at the first match. Equal text matches, which covers "-", and so does another
        // spelling of the same file, such as ./a.csv for a.csv. The place in `tables` also serves
        // as the place in request.curves, since each table that was read added exactly one curve.
        for (int i = 0; i < tables.size() && request.ratioReference < 0; ++i) {
            if (tables[i] == reference || QFileInfo(tables[i]) == QFileInfo(reference))
                request.ratioReference = i;
        }
        // A reference that is not among the tables is read as an additional curve. This is skipped
        // once a table has failed, because no figure will come of it.
        if (request.ratioReference < 0 && problems.isEmpty()) {
            auto read = readKermaTable(reference);
            if (const auto* error = std::get_if<TableReadError>(&read)) {
                problems.append(QStringLiteral("--ratio: ") + CommandLine::printable(error->message()));
            } else {
                const KermaTable& table = std::get<KermaTable>(read);
                PlottedCurve curve;
                curve.path = reference;
                curve.name = tableName(reference, table);
                // The default colour of the place after the last table: with two tables, that of
                // place 2.
                curve.colorIndex = LineStyles::defaultColourIndex(int(tables.size()));
                curve.energies = QVector<double>(table.energies.cbegin(), table.energies.cend());
                curve.kermas = QVector<double>(table.kermas.cbegin(), table.kermas.cend());
                // The size is taken before the append, so it is the index the reference is about
                // to get: with curves 0 and 1 present it becomes 2.
                request.ratioReference = int(request.curves.size());
                request.curves.append(curve);
                colours.append(curve.colorIndex);
            }
        }
        // With no problems so far, ratioReference was set either by a match or by the read above,
        // so the index below is valid. After a failed read it may still be negative, which is why
        // the problems are tested first.
        if (problems.isEmpty() && request.energies.isSet()) {
            const PlottedCurve& r = request.curves[request.ratioReference];
            const double first = r.energies.isEmpty() ? 0 : r.energies.constFirst();
            const double last = r.energies.isEmpty() ? 0 : r.energies.constLast();
            // The reference must span the whole energy axis asked for, as there is no ratio where
            // it has no value. One from 1E-8 to 29 MeV allows 1,20 but not 1,50, since 29 >= 50
            // fails. An empty reference counts as 0 to 0 and is refused, because rangeOf() lets
            // only positive ends through.
            if (!(first <= request.energies.low && last >= request.energies.high))
                problems.append(QStringLiteral("--ratio \"%1\": the reference covers %2 to %3 MeV, not all of "
                                               "--energies %4 to %5 MeV; give a range inside it")
                                    .arg(CommandLine::printable(reference), QString::number(first, 'E', 2),
                                        QString::number(last, 'E', 2), QString::number(request.energies.low, 'g', 6),
                                        QString::number(request.energies.high, 'g', 6)));
        }
    }
    if (!problems.isEmpty())
        return failure(problems);
    // Must come after the reference has been added, so that `colours` covers its curve too.
    request.styles = LineStyles::figureStyles(colours, parser.isSet(styles));
    request.title = names.join(QStringLiteral(", "));
    return request;
}

Subcommand plotSubcommand()
{
    return { Command, QStringLiteral("draw tables as a figure with a legend (PNG, SVG or PDF)"), PlotUsage, run };
}

}
