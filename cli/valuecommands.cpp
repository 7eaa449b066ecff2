#include "valuecommands.h"

#include "energylist.h"
#include "interpolation.h"
#include "kermatablefile.h"
#include "shortestnumber.h"

#include <QCommandLineParser>

#include <variant>

namespace CommandLine {

namespace {

    // At most this many faulty energies are named, one line each.
    constexpr int MaxProblemLines = 10;

    const QString ValueUsage
        = QStringLiteral("Usage: fluvane value TABLE ENERGY...\n"
                         "  Prints one line per ENERGY (in MeV): ENERGY<TAB>KERMA, the kerma factor of\n"
                         "  the table file TABLE (in Gy m²) at that energy, interpolated linearly in\n"
                         "  log(energy)-log(kerma) between the two neighbouring tabulated points and\n"
                         "  exact at a tabulated point. An energy outside the table's first and last\n"
                         "  energy is refused, not extrapolated. Energies are written like 14, 14.0,\n"
                         "  1.4E+1 or .5 and may also be given in one argument, separated by blanks or\n"
                         "  commas. Numbers are printed in full precision with \".\" as the decimal point.\n"
                         "  An option given twice is refused.\n");

    const QString RatioUsage
        = QStringLiteral("Usage: fluvane ratio TABLE REFERENCE\n"
                         "  Prints one line per tabulated energy of TABLE: ENERGY<TAB>RATIO, the kerma\n"
                         "  factor of TABLE divided by that of REFERENCE interpolated at that energy\n"
                         "  (as fluvane value does). An energy of TABLE that lies outside REFERENCE's\n"
                         "  range, or where REFERENCE has no positive value, has no ratio and is refused.\n"
                         "  An option given twice is refused.\n");

    Output failed(const QString& command, const QStringList& lines)
    {
        Output out;
        for (const QString& line : lines)
            out.err += (QStringLiteral("fluvane ") + command + QStringLiteral(": ") + line + u'\n').toUtf8();
        out.status = 2;
        return out;
    }

    Output usageFailure(const QString& command, const QString& what, const QString& usage)
    {
        Output out = failed(command, { what });
        out.err += '\n' + usage.toUtf8();
        return out;
    }

    // Parses `fluvane COMMAND arguments`; options may come only before the first positional argument,
    // so that "-14" is an energy (and refused as one), not an unknown option.
    struct Parsed {
        QStringList positional;
        std::optional<Output> answer; // help printed or usage error
    };

    Parsed parse(const QString& command, const QStringList& arguments, const QString& usage)
    {
        QCommandLineParser parser;
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
        const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
        parser.addOption(help);
        Parsed p;
        if (!parser.parse(QStringList { QStringLiteral("fluvane ") + command } + arguments)) {
            p.answer = usageFailure(command, parser.errorText(), usage);
        } else if (const std::optional<QString> repeated = repeatedOption(parser.optionNames(), { help })) {
            p.answer = usageFailure(command, *repeated, usage);
        } else if (parser.isSet(help)) {
            Output out;
            out.out = usage.toUtf8();
            p.answer = out;
        } else {
            p.positional = parser.positionalArguments();
        }
        return p;
    }

    QVector<double> toVector(const std::array<double, TablePointCount>& values)
    {
        return QVector<double>(values.cbegin(), values.cend());
    }

    // The table at `path`, or the lines that say why there is none.
    std::variant<KermaTable, QString> readTable(const QString& path)
    {
        auto read = readKermaTable(path);
        if (auto* error = std::get_if<TableReadError>(&read))
            return error->message();
        return std::get<KermaTable>(read);
    }

    // The lines a command prints, one per energy, and the problems it meets on
    // the way: the first MaxProblemLines are named, the rest counted.
    class Lines {
    public:
        void add(double energy, double value)
        {
            m_text += shortestNumberText(energy) + u'\t' + shortestNumberText(value) + u'\n';
        }
        void problem(const QString& line)
        {
            if (++m_problemCount <= MaxProblemLines)
                m_problems.append(line);
        }
        // The text when there was no problem, otherwise the failure that names them.
        Output finish(const QString& command) const
        {
            if (m_problemCount > 0) {
                QStringList lines = m_problems;
                if (m_problemCount > MaxProblemLines)
                    lines.append(QStringLiteral("(and %1 more)").arg(m_problemCount - MaxProblemLines));
                return failed(command, lines);
            }
            Output out;
            out.out = m_text.toUtf8();
            return out;
        }

    private:
        QString m_text;
        QStringList m_problems;
        int m_problemCount = 0;
    };

    Output runValue(const QStringList& arguments)
    {
        const QString command = QStringLiteral("value");
        const Parsed parsed = parse(command, arguments, ValueUsage);
        if (parsed.answer)
            return *parsed.answer;
        if (parsed.positional.size() < 2)
            return usageFailure(command, QStringLiteral("a table and at least one energy are needed"), ValueUsage);

        // The energies first: a typing error is reported without reading any file.
        QVector<double> energies;
        for (qsizetype i = 1; i < parsed.positional.size(); ++i) {
            const EnergyList list = parseEnergyList(parsed.positional.at(i));
            if (!list.ok()) {
                const QString where = QStringLiteral("argument %1").arg(i + 1);
                if (list.error->kind == EnergyListError::Kind::Empty)
                    return failed(command, { where + QStringLiteral(" holds no energy") });
                return failed(command, { where + QStringLiteral(", ") + list.error->message() });
            }
            energies += list.energies;
        }

        const QString path = parsed.positional.constFirst();
        auto table = readTable(path);
        if (auto* error = std::get_if<QString>(&table))
            return failed(command, { *error });
        const KermaTable& t = std::get<KermaTable>(table);
        auto made = KermaCurve::make(toVector(t.energies), toVector(t.kermas));
        if (auto* error = std::get_if<InterpolationError>(&made))
            return failed(command, { CommandLine::printable(path) + QStringLiteral(": ") + error->message() });
        const KermaCurve& curve = std::get<KermaCurve>(made);

        Lines lines;
        for (const double energy : energies) {
            const KermaValue k = curve.at(energy);
            if (!k.ok())
                lines.problem(CommandLine::printable(path) + QStringLiteral(": ") + k.error->message());
            else
                lines.add(energy, k.value);
        }
        return lines.finish(command);
    }

    Output runRatio(const QStringList& arguments)
    {
        const QString command = QStringLiteral("ratio");
        const Parsed parsed = parse(command, arguments, RatioUsage);
        if (parsed.answer)
            return *parsed.answer;
        if (parsed.positional.size() != 2)
            return usageFailure(command, QStringLiteral("a table and a reference table are needed"), RatioUsage);

        const QString path = parsed.positional.at(0);
        const QString referencePath = parsed.positional.at(1);
        auto table = readTable(path);
        if (auto* error = std::get_if<QString>(&table))
            return failed(command, { *error });
        auto reference = readTable(referencePath);
        if (auto* error = std::get_if<QString>(&reference))
            return failed(command, { *error });
        const KermaTable& t = std::get<KermaTable>(table);
        const KermaTable& r = std::get<KermaTable>(reference);

        const CurveRatio ratio
            = ratioToReference(toVector(t.energies), toVector(t.kermas), toVector(r.energies), toVector(r.kermas));
        auto pathOf = [&](const InterpolationError& e) {
            return CommandLine::printable(e.role == InterpolationError::Role::Reference ? referencePath : path);
        };
        if (!ratio.ok())
            return failed(command, { pathOf(*ratio.error) + QStringLiteral(": ") + ratio.error->message() });

        Lines lines;
        for (const RatioPoint& p : ratio.points) {
            if (!p.ok())
                lines.problem(QStringLiteral("no ratio at ") + shortestNumberText(p.energy) + QStringLiteral(" MeV: ")
                    + pathOf(*p.problem) + QStringLiteral(": ") + p.problem->message());
            else
                lines.add(p.energy, p.ratio);
        }
        return lines.finish(command);
    }

}

Subcommand valueSubcommand()
{
    return { QStringLiteral("value"), QStringLiteral("print a table's kerma factor at given energies"), ValueUsage,
        runValue };
}

Subcommand ratioSubcommand()
{
    return { QStringLiteral("ratio"),
        QStringLiteral("print a table's kerma factor divided by a reference's, at each energy of the table"),
        RatioUsage, runRatio };
}

}
