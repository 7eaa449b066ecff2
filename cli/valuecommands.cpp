/*
 * Answers `fluvane value` and `fluvane ratio`, which print kerma factors, or ratios of two tables,
 * one tab-separated line per energy. Both start alike: parse() sorts options from arguments,
 * readEnergies() checks the typed energies, and only then are the tables read and interpolated. An
 * error on the way comes back in a variant or as a ready Output, and the command returns at once.
 * Results and problems at single energies are gathered in a Lines object instead, whose finish()
 * gives either the whole text or a failure, never a mix.
 */
#include "valuecommands.h"

#include "energylist.h"
#include "interpolation.h"
#include "kermatablefile.h"
#include "shortestnumber.h"
#include "tableinput.h"
#include "tablesd.h"

#include <QCommandLineParser>

#include <variant>

namespace CommandLine {

namespace {

    // At most this many faulty energies are named, one line each.
    constexpr int MaxProblemLines = 10;

    const QString ValueUsage
        = QStringLiteral("Usage: fluvane value [--header] [--uncertainty] TABLE ENERGY...\n"
                         "  Prints one line per ENERGY (in MeV): ENERGY<TAB>KERMA, the kerma factor of\n"
                         "  the table file TABLE (in Gy m²) at that energy, exact at a tabulated point.\n"
                         "  Between points it is a shape-preserving cubic in log(energy)-log(kerma):\n"
                         "  Akima's up to 0.29 MeV, the monotone cubic (no peaks or dips the points do\n"
                         "  not show) above. Predicting each point of the shipped tables from its\n"
                         "  neighbours without it, this errs by (rms / worst) 0.36 / 1.1 % from\n"
                         "  0.0253 eV to 1 eV, 0.62 / 2.5 % to 10 keV, 1.99 / 29.1 % to 1 MeV,\n"
                         "  3.25 / 42.1 % to 10 MeV and 1.14 / 4.5 % to 29 MeV (halfway between the\n"
                         "  points of a full table much less). Inside resonance structure (above\n"
                         "  about 0.3 MeV for nitrogen-, oxygen- and carbon-rich materials) a value\n"
                         "  between points is not determined by the table.\n"
                         "  An energy outside the table's first and last energy is refused, not\n"
                         "  extrapolated. Energies are written like 14, 14.0, 1.4E+1 or .5 and may also\n"
                         "  be given in one argument, separated by blanks or commas; a comma between two\n"
                         "  digits (\"1,5\") is refused as ambiguous: write \"1.5\" for one energy or\n"
                         "  \"1, 5\" for two. Numbers are printed in full precision with \".\" as the\n"
                         "  decimal point.\n"
                         "  TABLE - reads the table from standard input (once per command).\n"
                         "  --header   print first a line of the column names, tab-separated\n"
                         "  --uncertainty  add a column: the stated 1 sd of the value in Gy m² (a\n"
                         "             computed table's, from its composition; between points the\n"
                         "             relative sd runs linearly in log E), empty for a table of\n"
                         "             the source\n"
                         "  An option given twice is refused.\n");

    const QString RatioUsage
        = QStringLiteral("Usage: fluvane ratio [--header] [--uncertainty] TABLE REFERENCE [ENERGY...]\n"
                         "  Prints one line per tabulated energy of TABLE: ENERGY<TAB>RATIO, the kerma\n"
                         "  factor of TABLE divided by that of REFERENCE interpolated at that energy\n"
                         "  (as fluvane value does). An energy of TABLE that lies outside REFERENCE's\n"
                         "  range, or where REFERENCE has no positive value, has no ratio and is refused.\n"
                         "  With ENERGY arguments (written as for fluvane value), one line per ENERGY\n"
                         "  instead, both tables interpolated there; an energy outside either table's\n"
                         "  range is refused.\n"
                         "  TABLE or REFERENCE - reads that table from standard input (once per command).\n"
                         "  --header   print first a line of the column names, tab-separated\n"
                         "  --uncertainty  add a column: the 1 sd of the ratio, from the stated sd of\n"
                         "             the computed tables among the two (taken as independent),\n"
                         "             empty when both are tables of the source\n"
                         "  An option given twice is refused.\n");

    // The failure of either command: each line gets the command's name in front, and nothing is
    // put on standard output, so a script that reads the results never sees half of them.
    Output failed(const QString& command, const QStringList& lines)
    {
        Output out;
        for (const QString& line : lines)
            out.err += (QStringLiteral("fluvane ") + command + QStringLiteral(": ") + line + u'\n').toUtf8();
        out.status = 2;
        return out;
    }

    // One line, and where the usage is to be found.
    Output usageFailure(const QString& command, const QString& what)
    {
        return failed(command, { what + QStringLiteral(" (fluvane %1 --help shows the usage)").arg(command) });
    }

    // Parses `fluvane COMMAND arguments`; options may come only before the first positional argument,
    // so that "-14" is an energy (and refused as one), not an unknown option.
    struct Parsed {
        QStringList positional;
        bool header = false; // --header
        bool uncertainty = false; // --uncertainty
        // When set, this is the whole answer and the other fields keep their defaults, so a caller
        // must test it before looking at `positional`.
        std::optional<Output> answer; // help printed or usage error
    };

    Parsed parse(const QString& command, const QStringList& arguments, const QString& usage)
    {
        QCommandLineParser parser;
        // From the first positional argument on, everything is positional. In `fluvane value
        // water.csv 14 --header` the last word is therefore taken as an energy and refused as one;
        // --header has to stand before the table.
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
        const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
        const QCommandLineOption header(QStringLiteral("header"));
        const QCommandLineOption uncertainty(QStringLiteral("uncertainty"));
        parser.addOptions({ help, header, uncertainty });
        Parsed p;
        // The parser skips the first entry as the program's name, so the command's name is put
        // there to keep the first real argument. The branches that follow exclude one another: an
        // error or a repeated option wins over --help, and positional arguments are kept only when
        // none of these applies.
        if (!parser.parse(QStringList { QStringLiteral("fluvane ") + command } + arguments)) {
            p.answer = usageFailure(command, parser.errorText());
        } else if (const std::optional<QString> repeated
            = repeatedOption(parser.optionNames(), { help, header, uncertainty })) {
            p.answer = usageFailure(command, *repeated);
        } else if (parser.isSet(help)) {
            Output out;
            out.out = usage.toUtf8();
            p.answer = out;
        } else {
            p.positional = parser.positionalArguments();
            p.header = parser.isSet(header);
            p.uncertainty = parser.isSet(uncertainty);
        }
        return p;
    }

    QVector<double> toVector(const std::array<double, TablePointCount>& values)
    {
        // Copies the fixed array into the container that the interpolation functions take, so the
        // result does not depend on the table's lifetime.
        return QVector<double>(values.cbegin(), values.cend());
    }

    // The table `argument` names, or the line that says why there is none.
    std::variant<KermaTable, QString> readTable(TableInput& input, const QString& argument)
    {
        auto read = input.read(argument);
        if (auto* error = std::get_if<TableReadError>(&read))
            return error->message();
        return std::get<KermaTable>(read);
    }

    // The energies of the arguments from `first` on, or the failure that names
    // the first faulty one by its place; a decimal comma is refused.
    std::variant<QVector<double>, Output> readEnergies(
        const QString& command, const QStringList& positional, qsizetype first)
    {
        // Energies gather in the order typed, across arguments, and a repeated one is kept. The
        // output therefore has one line per energy given, in the same order.
        QVector<double> energies;
        for (qsizetype i = first; i < positional.size(); ++i) {
            // With DigitComma::Refused, "1,5" is an error instead of a silent choice between one
            // energy and two. "1, 5" is read as the two energies 1 and 5.
            const EnergyList list = parseEnergyList(positional.at(i), DigitComma::Refused);
            if (!list.ok()) {
                // The place counts all positional arguments from 1, the table included, but no
                // options. In `fluvane value water.csv 14 1,5` the faulty one has i = 2 and is
                // called argument 3.
                const QString where = QStringLiteral("argument %1").arg(i + 1);
                if (list.error->kind == EnergyListError::Kind::Empty)
                    return failed(command, { where + QStringLiteral(" holds no energy") });
                return failed(command, { where + QStringLiteral(", ") + list.error->message() });
            }
            energies += list.energies;
        }
        return energies;
    }

    // The stated sd of the table read from `argument` (its composition's, from
    // the sidecar beside the file or the shipped tables' by title), or none.
    std::optional<TableSd> statedSd(const QString& argument, const KermaTable& t)
    {
        // Standard input has no file that a sidecar could lie beside, so no path is passed on and
        // "-" is not mistaken for a file name.
        const QString path = argument == QStringLiteral("-") ? QString() : argument;
        return computedTableSdOfFile(path, t.title, toVector(t.energies), toVector(t.kermas));
    }

    // The absolute 1 sd at `energy`, where the value is `value`.
    std::optional<double> absoluteSd(
        const std::optional<TableSd>& sd, const KermaCurve& curve, double energy, double value)
    {
        // No stated sd is passed on as nullopt, not as 0, because Lines::add() prints it as an
        // empty field and a 0 would claim an exact value.
        if (!sd)
            return std::nullopt;
        // `sd` and `curve` must come from the same table, since the relative sds are read against
        // the curve's energies. The relative figure is then scaled by the value: 0.02 at a value
        // of 5E-17 gives 1E-18 Gy m².
        const std::optional<double> relative = relativeSdAt(curve.energies(), sd->relativeSd, energy);
        return relative ? std::optional<double>(*relative * value) : std::nullopt;
    }

    // A table's curve, or the line that says why it has none.
    std::variant<KermaCurve, QString> curveOf(
        const KermaTable& t, const QString& shown, InterpolationError::Role role = InterpolationError::Role::Table)
    {
        auto made = KermaCurve::make(toVector(t.energies), toVector(t.kermas));
        if (auto* error = std::get_if<InterpolationError>(&made)) {
            // Set before message() is called, so that the message can speak of the right one of
            // two tables. The curve itself is made without knowing whether it serves as table or
            // reference.
            error->role = role;
            return shown + QStringLiteral(": ") + error->message();
        }
        // Moves the curve out of the variant, which is not used again.
        return std::get<KermaCurve>(std::move(made));
    }

    // How an argument is named in messages.
    QString shownArgument(const QString& argument)
    {
        return argument == QStringLiteral("-") ? standardInputName() : CommandLine::printable(argument);
    }

    // The lines a command prints, one per energy, and the problems it meets on
    // the way: the first MaxProblemLines are named, the rest counted.
    class Lines {
    public:
        // The header is simply the start of the text. It is dropped with the rest when finish()
        // reports problems, so a failed command prints no lone header.
        explicit Lines(const QString& header = QString())
            : m_text(header)
        {
        }
        void add(double energy, double value)
        {
            m_text += shortestNumberText(energy) + u'\t' + shortestNumberText(value) + u'\n';
        }
        // With the sd column: empty when there is no stated sd.
        void add(double energy, double value, std::optional<double> sd)
        {
            // The second tab is written even without an sd, so each line keeps three fields and
            // matches the header's three columns.
            m_text += shortestNumberText(energy) + u'\t' + shortestNumberText(value) + u'\t'
                + (sd ? shortestNumberText(*sd) : QString()) + u'\n';
        }
        void problem(const QString& line)
        {
            // The count goes on after the list is full, because finish() needs the true total to
            // say how many were left out.
            if (++m_problemCount <= MaxProblemLines)
                m_problems.append(line);
        }
        // The text when there was no problem, otherwise the failure that names them.
        Output finish(const QString& command) const
        {
            // One problem is enough to hold back all results, the good lines too. With 13 problems
            // the failure names the first 10 and ends with "(and 3 more)"; with exactly 10 there
            // is no such line.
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
        // Counts arguments, not energies: `value water.csv "1 5 14"` has two arguments and three
        // energies. An argument that holds no energy gets past this test and is refused by
        // readEnergies().
        if (parsed.positional.size() < 2)
            return usageFailure(command, QStringLiteral("a table and at least one energy are needed"));

        // The energies first: a typing error is reported without reading any file.
        auto energies = readEnergies(command, parsed.positional, 1);
        if (auto* failure = std::get_if<Output>(&energies))
            return *failure;

        const QString path = parsed.positional.constFirst();
        TableInput input;
        auto table = readTable(input, path);
        if (auto* error = std::get_if<QString>(&table))
            return failed(command, { *error });
        auto made = curveOf(std::get<KermaTable>(table), shownArgument(path));
        if (auto* error = std::get_if<QString>(&made))
            return failed(command, { *error });
        // Refers into `made`, which therefore has to stay unchanged until the lines are finished.
        const KermaCurve& curve = std::get<KermaCurve>(made);
        // Looked up only with --uncertainty. A table without a stated sd is no error here: the
        // column stays and its fields are empty.
        const std::optional<TableSd> sd
            = parsed.uncertainty ? statedSd(path, std::get<KermaTable>(table)) : std::nullopt;

        QStringList columns { QStringLiteral("Energy (MeV)"), QStringLiteral("Kerma factor (Gy m²)") };
        if (parsed.uncertainty)
            columns.append(QStringLiteral("1 sd (Gy m²)"));
        // The column list has to agree with the add() chosen in the loop: two columns without
        // --uncertainty, three with it.
        Lines lines(parsed.header ? headerLine(columns) : QString());
        for (const double energy : std::get<QVector<double>>(energies)) {
            // An energy the curve cannot answer, such as one outside the table's range, does not
            // stop the loop. The later ones are still tried, so one run names up to
            // MaxProblemLines of them.
            const KermaValue k = curve.at(energy);
            if (!k.ok())
                lines.problem(shownArgument(path) + QStringLiteral(": ") + k.error->message());
            else if (parsed.uncertainty)
                lines.add(energy, k.value, absoluteSd(sd, curve, energy, k.value));
            else
                lines.add(energy, k.value);
        }
        return lines.finish(command);
    }

    struct NamedTable {
        // A reference, not a copy: the table must outlive this object. In runRatio() it lies in a
        // variant declared earlier in the same function.
        const KermaTable& table;
        QString shown;
        std::optional<TableSd> sd = std::nullopt; // when asked for and stated
    };

    // The 1 sd of a ratio from the relative sds of its two tables (either may have none).
    std::optional<double> ratioSd(const NamedTable& table, const NamedTable& reference, const KermaCurve& curve,
        const KermaCurve& referenceCurve, double energy, double ratio)
    {
        // Gives nullopt for a table that states no sd, which is not the same as an sd of 0.
        // ratioRelativeSd() gets one such value per table and so can tell that neither has any,
        // the case where the column stays empty.
        const auto relative = [&](const NamedTable& t, const KermaCurve& c) -> std::optional<double> {
            if (!t.sd)
                return std::nullopt;
            return relativeSdAt(c.energies(), t.sd->relativeSd, energy).value_or(0.0);
        };
        // The combined sd is relative, so it is multiplied by the ratio to get the absolute one: a
        // ratio of 1.2 with a relative sd of 0.05 gives 0.06.
        const std::optional<double> sd = ratioRelativeSd(relative(table, curve), relative(reference, referenceCurve));
        return sd ? std::optional<double>(ratio * *sd) : std::nullopt;
    }

    // The ratio of `table` to `reference` at typed energies, both read off as
    // fluvane value reads them; an energy outside either's range has none.
    Output ratioAtEnergies(const QString& command, const NamedTable& table, const NamedTable& reference,
        const QVector<double>& energies, const QString& header, bool withSd)
    {
        // Both curves are made before the first energy is looked at, so a table that cannot be
        // interpolated gives one message and not one per energy.
        auto curve = curveOf(table.table, table.shown);
        if (auto* error = std::get_if<QString>(&curve))
            return failed(command, { *error });
        auto referenceCurve = curveOf(reference.table, reference.shown, InterpolationError::Role::Reference);
        if (auto* error = std::get_if<QString>(&referenceCurve))
            return failed(command, { *error });
        Lines lines(header);
        for (const double energy : energies) {
            const KermaValue k = std::get<KermaCurve>(curve).at(energy);
            const KermaValue kr = std::get<KermaCurve>(referenceCurve).at(energy);
            const QString at = QStringLiteral("no ratio at ") + shortestNumberText(energy) + QStringLiteral(" MeV: ");
            // The table is asked first, so an energy outside both ranges gives one line that names
            // the table, not two. Each energy thus adds exactly one line or one problem.
            if (!k.ok())
                lines.problem(at + table.shown + QStringLiteral(": ") + k.error->message());
            else if (!kr.ok()) {
                // A copy, because `kr` is const and the role has to change: the curve does not
                // know that it is the reference here, and the message should.
                InterpolationError e = *kr.error;
                e.role = InterpolationError::Role::Reference;
                lines.problem(at + reference.shown + QStringLiteral(": ") + e.message());
            } else if (withSd)
                lines.add(energy, k.value / kr.value,
                    ratioSd(table, reference, std::get<KermaCurve>(curve), std::get<KermaCurve>(referenceCurve), energy,
                        k.value / kr.value));
            else
                lines.add(energy, k.value / kr.value);
        }
        return lines.finish(command);
    }

    Output runRatio(const QStringList& arguments)
    {
        const QString command = QStringLiteral("ratio");
        const Parsed parsed = parse(command, arguments, RatioUsage);
        if (parsed.answer)
            return *parsed.answer;
        // Two positional arguments are enough, unlike a missing energy in runValue(): without
        // typed energies the table's own are used.
        if (parsed.positional.size() < 2)
            return usageFailure(command, QStringLiteral("a table and a reference table are needed"));
        const QString path = parsed.positional.at(0);
        const QString referencePath = parsed.positional.at(1);
        // Refuses `ratio - -` before anything is read, since both tables cannot come from the same
        // input.
        const QString twice = TableInput::repeatedStandardInput({ path, referencePath });
        if (!twice.isEmpty())
            return usageFailure(command, twice);
        // Typed energies start at index 2, after the two tables. With none, the loop in
        // readEnergies() does not run and the list comes back empty without an error.
        auto energies = readEnergies(command, parsed.positional, 2);
        if (auto* failure = std::get_if<Output>(&energies))
            return *failure;

        // One object for both tables, so that it can keep count of standard input across the two
        // reads.
        TableInput input;
        auto table = readTable(input, path);
        if (auto* error = std::get_if<QString>(&table))
            return failed(command, { *error });
        auto reference = readTable(input, referencePath);
        if (auto* error = std::get_if<QString>(&reference))
            return failed(command, { *error });
        const KermaTable& t = std::get<KermaTable>(table);
        const KermaTable& r = std::get<KermaTable>(reference);
        // The second column is named after both tables: water.csv and air.csv give "water / air".
        // The names come from tableName(), which needs the tables read, so the header cannot be
        // made earlier.
        QStringList columns { QStringLiteral("Energy (MeV)"),
            tableName(path, t) + QStringLiteral(" / ") + tableName(referencePath, r) };
        if (parsed.uncertainty)
            columns.append(QStringLiteral("1 sd"));
        const QString header = parsed.header ? headerLine(columns) : QString();
        const NamedTable named { t, shownArgument(path), parsed.uncertainty ? statedSd(path, t) : std::nullopt };
        const NamedTable namedReference { r, shownArgument(referencePath),
            parsed.uncertainty ? statedSd(referencePath, r) : std::nullopt };

        // Arguments after the two tables mean typed energies, and readEnergies() has refused those
        // that hold none, so the list handed over is not empty.
        if (parsed.positional.size() > 2)
            return ratioAtEnergies(
                command, named, namedReference, std::get<QVector<double>>(energies), header, parsed.uncertainty);

        // Without typed energies the ratio is formed at the energies tabulated in TABLE, and only
        // the reference has to be interpolated. Swapping the arguments therefore changes not just
        // the value but also the energies printed.
        const CurveRatio ratio
            = ratioToReference(toVector(t.energies), toVector(t.kermas), toVector(r.energies), toVector(r.kermas));
        // Errors from ratioToReference() may concern either table; the role they carry decides
        // which argument is named in front of the message.
        auto pathOf = [&](const InterpolationError& e) {
            return shownArgument(e.role == InterpolationError::Role::Reference ? referencePath : path);
        };
        // An error of the whole ratio, which leaves no points to print, ends the command here. An
        // error at a single point is kept in that point and gathered in the loop below.
        if (!ratio.ok())
            return failed(command, { pathOf(*ratio.error) + QStringLiteral(": ") + ratio.error->message() });

        Lines lines(header);
        for (const RatioPoint& p : ratio.points) {
            if (!p.ok())
                lines.problem(QStringLiteral("no ratio at ") + shortestNumberText(p.energy) + QStringLiteral(" MeV: ")
                    + pathOf(*p.problem) + QStringLiteral(": ") + p.problem->message());
            else if (parsed.uncertainty) {
                // ratioSd() takes only the energies from these two curves, to read the relative
                // sds off against them. The ratio printed stays p.ratio.
                const auto tc = KermaCurve::make(toVector(t.energies), toVector(t.kermas));
                const auto rc = KermaCurve::make(toVector(r.energies), toVector(r.kermas));
                lines.add(p.energy, p.ratio,
                    ratioSd(
                        named, namedReference, std::get<KermaCurve>(tc), std::get<KermaCurve>(rc), p.energy, p.ratio));
            } else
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

// runRatio covers both forms named in the summary: the tabulated energies of TABLE when no ENERGY
// is given, otherwise the typed ones.
Subcommand ratioSubcommand()
{
    return { QStringLiteral("ratio"),
        QStringLiteral("print a table's kerma factor divided by a reference's, at the table's or given energies"),
        RatioUsage, runRatio };
}

}
