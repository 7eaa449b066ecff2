#include "plotcommand.h"

#include "kermatablefile.h"
#include "linestyles.h"
#include "safesave.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

#include <variant>

namespace CommandLine {

namespace {

    const QString Command = QStringLiteral("plot");

    const QString PlotUsage = QStringLiteral(
        "Usage: fluvane plot --output FILE [--size WIDTHxHEIGHT] [--styles] [--colour COLOUR]... TABLE...\n"
        "  Draws the tables on the viewer's log-log chart, with a legend naming every\n"
        "  curve in its colour and line style, and writes the figure without a display.\n"
        "  --output FILE         PNG, SVG or PDF by the extension (.png, .svg, .pdf);\n"
        "                        - writes PNG to standard output; an existing file is\n"
        "                        replaced, a character device or a FIFO with a reader\n"
        "                        is written into, a socket is refused\n"
        "  --size WIDTHxHEIGHT   the whole figure in pixels (default: the viewer's chart,\n"
        "                        605x605, with its margin and legend)\n"
        "  --styles              every curve after the first dashed, dotted, dash-dotted ...\n"
        "  --colour COLOUR       red, blue, darkgreen or black: the first --colour is the\n"
        "                        first table's colour, the second the second's, ...\n"
        "  Tables without a colour take red, blue, dark green and black in turn; a colour\n"
        "  used again is drawn with the next line style.\n"
        "  An option given twice is refused, --colour excepted.\n");

    FigureRenderer& renderer()
    {
        static FigureRenderer installed;
        return installed;
    }

    Output failure(const QStringList& lines, int status = 2, bool withUsage = false)
    {
        Output out;
        for (const QString& line : lines)
            out.err += (QStringLiteral("fluvane plot: ") + line + u'\n').toUtf8();
        if (withUsage)
            out.err += '\n' + PlotUsage.toUtf8();
        out.status = status;
        return out;
    }

    std::optional<FigureRequest::Format> formatOf(const QString& path)
    {
        if (path == QStringLiteral("-"))
            return FigureRequest::Format::Png;
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QStringLiteral("png"))
            return FigureRequest::Format::Png;
        if (suffix == QStringLiteral("svg"))
            return FigureRequest::Format::Svg;
        if (suffix == QStringLiteral("pdf"))
            return FigureRequest::Format::Pdf;
        return std::nullopt;
    }

    // The curve's name as the viewer gives it: the file's name without ".csv".
    QString curveName(const QString& path)
    {
        const QString name = QFileInfo(path).fileName();
        return name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? name.left(name.size() - 4) : name;
    }

    Output run(const QStringList& arguments)
    {
        QString path;
        auto parsed = parsePlotArguments(arguments, &path);
        if (auto* answer = std::get_if<Output>(&parsed))
            return *answer;
        const FigureRequest& request = std::get<FigureRequest>(parsed);
        if (!renderer())
            return failure({ QStringLiteral("this program cannot draw figures") }, 1);
        QByteArray bytes;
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

void setFigureRenderer(FigureRenderer r) { renderer() = std::move(r); }

std::variant<FigureRequest, Output> parsePlotArguments(const QStringList& arguments, QString* outputPath)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption output(QStringLiteral("output"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption size(QStringLiteral("size"), QString(), QStringLiteral("WIDTHxHEIGHT"));
    const QCommandLineOption styles(QStringLiteral("styles"));
    const QCommandLineOption colour(QStringLiteral("colour"), QString(), QStringLiteral("COLOUR"));
    const QList<QCommandLineOption> options { help, output, size, styles, colour };
    parser.addOptions(options);
    if (!parser.parse(QStringList { QStringLiteral("fluvane plot") } + arguments))
        return failure({ parser.errorText() }, 2, true);
    if (const std::optional<QString> repeated = repeatedOption(parser.optionNames(), options, { colour }))
        return failure({ *repeated }, 2, true);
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
    if (path.isEmpty() || !format)
        return failure({ QStringLiteral("--output \"%1\": the name must end in .png, .svg or .pdf, or be - "
                                        "for PNG on standard output")
                             .arg(CommandLine::printable(path)) });
    request.format = *format;
    *outputPath = path;

    if (parser.isSet(size)) {
        const QString text = parser.value(size);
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

    const QStringList tables = parser.positionalArguments();
    if (tables.isEmpty())
        return failure({ QStringLiteral("at least one TABLE is needed") }, 2, true);
    const QStringList colourNames = parser.values(colour);
    if (colourNames.size() > tables.size())
        return failure({ QStringLiteral("%1 colours for %2 tables: give at most one --colour per table")
                             .arg(colourNames.size())
                             .arg(tables.size()) });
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

    // Every table is read before anything is drawn; each that cannot be read is named.
    QStringList problems;
    QStringList names;
    for (int i = 0; i < tables.size(); ++i) {
        auto read = readKermaTable(tables[i]);
        if (const auto* error = std::get_if<TableReadError>(&read)) {
            problems.append(CommandLine::printable(error->message()));
            continue;
        }
        const KermaTable& table = std::get<KermaTable>(read);
        PlottedCurve curve;
        curve.path = tables[i];
        curve.name = curveName(tables[i]);
        curve.colorIndex = colours[i];
        curve.energies = QVector<double>(table.energies.cbegin(), table.energies.cend());
        curve.kermas = QVector<double>(table.kermas.cbegin(), table.kermas.cend());
        request.curves.append(curve);
        names.append(curve.name);
    }
    if (!problems.isEmpty())
        return failure(problems);
    request.styles = LineStyles::figureStyles(colours, parser.isSet(styles));
    request.title = names.join(QStringLiteral(", "));
    return request;
}

Subcommand plotSubcommand()
{
    return { Command, QStringLiteral("draw tables as a figure with a legend (PNG, SVG or PDF)"), PlotUsage, run };
}

}
