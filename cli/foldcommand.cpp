/*
 * Averages the kerma curve of each table over one neutron spectrum and hands the whole result back
 * as text. run() checks the options and builds the spectrum, then takes the tables one by one
 * through readTable() and its folded lambda; a reference table goes first, because the ratios need
 * its average. Rows, coverage notes and warnings gather in separate buffers that are joined only
 * at the end. A failure part way therefore returns just its own message, and the rows and warnings
 * gathered until then are dropped.
 */
#include "foldcommand.h"

#include "fluence.h"
#include "fold.h"
#include "interpolation.h"
#include "kermatablefile.h"
#include "shortestnumber.h"
#include "tableinput.h"
#include "tablesd.h"

#include <QCommandLineParser>

#include <optional>
#include <variant>

namespace CommandLine {

namespace {

    // More of the fluence than this above a table's last energy gets a warning.
    constexpr double AboveWarningShare = 0.01;

    // Builds the help lines from spectrumForms(), so the forms listed in the usage come from that
    // table and not from text typed here. Two parameters a and b that both have defaults turn a
    // name X into X[:a,b]; without defaults it becomes X:a,b.
    QString formLines()
    {
        QString text;
        for (const SpectrumFormInfo& f : spectrumForms()) {
            QString name = f.name;
            for (qsizetype i = 0; i < f.parameters.size(); ++i) {
                const bool optional = f.parameters[i].defaultValue.has_value();
                // The first parameter brings the colon that ends the form's name, and an opening
                // bracket if it has a default; later ones are joined by commas.
                name += (i == 0 ? (optional ? QStringLiteral("[:") : QStringLiteral(":")) : QStringLiteral(","))
                    + f.parameters[i].name;
                // The bracket closes once, after the last parameter, so that one pair encloses the
                // whole list.
                if (optional && i + 1 == f.parameters.size())
                    name += u']';
            }
            // leftJustified() pads but does not cut: a name longer than 16 characters stays whole
            // and pushes its formula to the right.
            text += QStringLiteral("    ") + name.leftJustified(16) + f.formula + QStringLiteral("; e.g. ") + f.example
                + u'\n';
        }
        return text;
    }

    // Sets the form lines between two fixed pieces of text. The 1 % limit is typed out here, so a
    // change to AboveWarningShare has to be repeated in this text.
    QString foldUsage()
    {
        return QStringLiteral(
                   "Usage: fluvane fold --spectrum SPECTRUM [--reference TABLE] [--uncertainty] [--header] TABLE...\n"
                   "  Prints the kerma factor of each table file TABLE averaged over the neutron\n"
                   "  fluence spectrum SPECTRUM, K = ∫ k(E) φ(E) dE / ∫ φ(E) dE: one line per TABLE,\n"
                   "  TITLE<TAB>KERMA (Gy m², full precision, \".\" as the decimal point), after\n"
                   "  comment lines starting with \"#\" that name the spectrum and the share of its\n"
                   "  fluence the average covers. Between tabulated points k is interpolated as\n"
                   "  fluvane value does (a shape-preserving cubic in log E-log k). Below the\n"
                   "  first tabulated energy k is extended as 1/v (k ∝ E^-1/2 from the first\n"
                   "  point). Above the last nothing is extrapolated: that fluence is left out of\n"
                   "  both integrals, with a warning when it is more than 1 % of the whole; when\n"
                   "  all of it lies there the table is refused.\n"
                   "  SPECTRUM is a form (energies in MeV, \".\" as the decimal point):\n")
            + formLines()
            + QStringLiteral("  or a spectrum file (a file named like a form is given as ./mono:1): one group\n"
                             "  a line, \"E_low, E_high, fluence\" (MeV, MeV, the group's fluence in any unit,\n"
                             "  spread flat per unit lethargy inside the group; groups in any order, not\n"
                             "  overlapping), or the two-column histogram that transport codes print for an\n"
                             "  energy tally: \"E_upper, fluence\" per bin after a first line that holds the\n"
                             "  lowest edge (its value is ignored). Commas, tabs or blanks separate fields;\n"
                             "  \"#\" starts a comment.\n"
                             "  --reference TABLE  adds <TAB>RATIO: the table's average divided by that of\n"
                             "                     TABLE over the same spectrum\n"
                             "  --uncertainty      adds <TAB>SD: 1 sd of the average for a table computed from\n"
                             "                     a composition, from the elemental covariance at each energy;\n"
                             "                     no correlation across energies is known, so energies are\n"
                             "                     taken as fully correlated, sd = ∫ σ(E) φ dE / ∫ φ dE, an\n"
                             "                     upper bound; empty where a table states no accuracy (the\n"
                             "                     tissue tables)\n"
                             "  --header           adds a line naming the columns\n"
                             "  TABLE (or the reference) - reads that table from standard input, once per\n"
                             "  command. An option given twice is refused.\n");
    }

    // Used for the subcommand table only. The message prefixes, the parser's program name and the
    // usage spell the name out, so renaming the subcommand means changing those as well.
    const QString Command = QStringLiteral("fold");

    // Makes an Output that holds only errors: each line gets the subcommand's prefix, and standard
    // output stays empty. The default status 2 is for bad usage or bad input; callers pass 1 when
    // a file could not be read.
    Output failed(const QStringList& lines, int status = 2)
    {
        Output out;
        for (const QString& line : lines)
            out.err += (QStringLiteral("fluvane fold: ") + line + u'\n').toUtf8();
        out.status = status;
        return out;
    }

    // One line, then where the usage is shown, as every subcommand's usage errors.
    Output usageFailure(const QString& what)
    {
        return failed({ what + QStringLiteral(" (fluvane fold --help shows the usage)") });
    }

    // A table read and checked, with its curve.
    struct Table {
        QString path;
        QString title;
        // Parallel lists: one index is one tabulated point. run() takes the first and last
        // energies as the ends of the table's range, so they must be in ascending order and not
        // empty.
        QVector<double> energies, kermas;
        // Empty only while readTable() is filling the struct. A Table it returns has a curve, and
        // the folding step dereferences it without a test.
        std::optional<KermaCurve> curve;
    };

    // Returns either a complete Table or an Output that is already the command's answer, which
    // callers return unchanged. The same TableInput must be passed for every table of a command,
    // the reference included.
    std::variant<Table, Output> readTable(TableInput& input, const QString& path)
    {
        auto read = input.read(path);
        if (auto* error = std::get_if<TableReadError>(&read)) {
            // Line and field 0: the file could not be opened or read, not a fault of its content.
            const bool unreadable = error->line == 0 && error->field == 0;
            // Status 1 tells a script that the file could not be opened or read, 2 that its
            // content was refused.
            return failed({ printable(error->message()) }, unreadable ? 1 : 2);
        }
        const KermaTable& t = std::get<KermaTable>(read);
        Table out;
        out.path = path == QStringLiteral("-") ? standardInputName() : path;
        out.title = t.title;
        // The points are copied because t refers into read, which ends with this function, while
        // the Table lives on in the caller.
        out.energies = QVector<double>(t.energies.cbegin(), t.energies.cend());
        out.kermas = QVector<double>(t.kermas.cbegin(), t.kermas.cend());
        // A table that was read without error can still be refused here, when no curve can be made
        // through its points. That message does not get the file's name from make(), so it is put
        // in front.
        auto made = KermaCurve::make(out.energies, out.kermas);
        if (auto* error = std::get_if<InterpolationError>(&made))
            return failed({ printable(out.path) + QStringLiteral(": ") + error->message() });
        out.curve = std::get<KermaCurve>(made);
        return out;
    }

    // Six significant digits for shares in comments and warnings, so 0.0123456789 reads 0.0123457.
    // The results themselves go through shortestNumberText() and must not be rounded this way.
    QString share(double x) { return QString::number(x, 'g', 6); }

    // The subcommand's handler. Checks that need no file come first, then the spectrum, then the
    // reference, then the tables in the order given; the first failure ends the run.
    Output run(const QStringList& arguments)
    {
        QCommandLineParser parser;
        const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
        const QCommandLineOption spectrumOption(QStringLiteral("spectrum"), QString(), QStringLiteral("SPECTRUM"));
        const QCommandLineOption referenceOption(QStringLiteral("reference"), QString(), QStringLiteral("TABLE"));
        const QCommandLineOption uncertaintyOption(QStringLiteral("uncertainty"));
        const QCommandLineOption headerOption(QStringLiteral("header"));
        const QList<QCommandLineOption> options { help, spectrumOption, referenceOption, uncertaintyOption,
            headerOption };
        parser.addOptions(options);
        // parse() skips the first entry as the program's name, hence the one put in front. Unlike
        // process(), it reports an error to the caller and does not end the process.
        if (!parser.parse(QStringList { QStringLiteral("fluvane fold") } + arguments))
            return usageFailure(parser.errorText());
        // Comes before the help test, so a repeated option is refused even in a call that also
        // asks for help.
        if (const std::optional<QString> repeated = repeatedOption(parser.optionNames(), options))
            return usageFailure(*repeated);
        // Answered before the required arguments are tested, so that --help works alone.
        if (parser.isSet(help)) {
            Output out;
            out.out = foldUsage().toUtf8();
            return out;
        }
        if (!parser.isSet(spectrumOption))
            return usageFailure(QStringLiteral("--spectrum SPECTRUM is needed"));
        const QStringList paths = parser.positionalArguments();
        if (paths.isEmpty())
            return usageFailure(QStringLiteral("at least one TABLE is needed"));
        // Standard input is read once: "-" as the reference and a table, or twice, is refused.
        const QString twice = TableInput::repeatedStandardInput(
            parser.isSet(referenceOption) ? QStringList { parser.value(referenceOption) } + paths : paths);
        if (!twice.isEmpty())
            return failed({ twice });
        TableInput input;

        // The spectrum first: a typing error is reported without reading any table.
        auto parsed = spectrumFromText(parser.value(spectrumOption));
        if (auto* error = std::get_if<SpectrumError>(&parsed))
            return failed({ QStringLiteral("--spectrum ") + printable(error->message()) }, error->unreadable ? 1 : 2);
        // Refers into parsed, which must therefore stay alive and unchanged until the last table
        // is folded.
        const Spectrum& spectrum = std::get<Spectrum>(parsed);
        const bool withSd = parser.isSet(uncertaintyOption);

        Output out;
        QString text = QStringLiteral("# spectrum: ") + printable(spectrum.description()) + u'\n';
        // Rows are held apart from text because the coverage comments must stand above them, yet
        // are known only after the tables have been folded.
        QString lines;
        QStringList warnings;
        QStringList coverage;

        // Folds one table and, as a side effect, adds its warnings and coverage line to the lists
        // above. The reference is folded with sd false: its sd is not printed, so none is looked
        // up and no warning about it appears.
        auto folded = [&](const Table& t, bool sd) -> std::variant<FoldResult, Output> {
            std::optional<QVector<double>> relativeSd;
            if (sd) {
                QString why;
                const QString file = t.path == QStringLiteral("-") ? QString() : t.path;
                // Without a stated sd, relativeSd stays empty and the fold goes on. Only titles
                // with one of the two endings that fluvane mix appends get a warning with the
                // reason, since an sd is expected there; other tables just leave the column empty.
                // The endings must match those mix writes.
                if (auto stated = computedTableSdOfFile(file, t.title, t.energies, t.kermas, &why))
                    relativeSd = stated->relativeSd;
                else if (t.title.endsWith(QLatin1String(" (computed)"))
                    || t.title.endsWith(QLatin1String(" (computed, rough)")))
                    warnings.append(printable(t.path) + QStringLiteral(": no sd: ") + why);
            }
            auto result = fold(*t.curve, spectrum, relativeSd);
            if (auto* error = std::get_if<FoldError>(&result))
                return failed({ printable(t.path) + QStringLiteral(": ") + error->message() });
            const FoldResult& r = std::get<FoldResult>(result);
            // The limit itself does not warn, only more than it: a share of 0.01 is silent, 0.025
            // reads "2.5 %". The three texts go into one arg() call, which fills all places in a
            // single pass, so a "%3" inside a file name is not taken for a place.
            if (r.above > AboveWarningShare)
                warnings.append(
                    QStringLiteral("warning: %1 % of the fluence lies above the last energy of %2, %3 MeV, "
                                   "and is left out of its average")
                        .arg(share(100 * r.above), printable(t.path), shortestNumberText(t.energies.constLast())));
            // Shares are fractions of 1 here, not percentages as in the warning. The part below
            // the first energy belongs to the covered share and is not a third part beside it.
            const QString line = QStringLiteral("# covered: %1 of the fluence at or below %2 MeV; %3 above it left "
                                                "out; %4 below %5 MeV, where k is extended as 1/v (k ∝ E^-1/2)")
                                     .arg(share(r.covered), shortestNumberText(t.energies.constLast()), share(r.above),
                                         share(r.below), shortestNumberText(t.energies.constFirst()));
            // The line names no table, so tables with the same energy range give the same text,
            // which is printed once. The reference's line, if any, comes first.
            if (!coverage.contains(line))
                coverage.append(line);
            return r;
        };

        // Also tells the later steps whether there is a RATIO column: it has a value exactly when
        // --reference was given and folded.
        std::optional<double> referenceAverage;
        if (parser.isSet(referenceOption)) {
            auto read = readTable(input, parser.value(referenceOption));
            if (auto* error = std::get_if<Output>(&read))
                return *error;
            auto r = folded(std::get<Table>(read), false);
            if (auto* error = std::get_if<Output>(&r))
                return *error;
            referenceAverage = std::get<FoldResult>(r).average;
        }
        for (const QString& path : paths) {
            auto read = readTable(input, path);
            if (auto* error = std::get_if<Output>(&read))
                return *error;
            const Table& t = std::get<Table>(read);
            auto r = folded(t, withSd);
            if (auto* error = std::get_if<Output>(&r))
                return *error;
            const FoldResult& result = std::get<FoldResult>(r);
            lines += printable(t.title) + u'\t' + shortestNumberText(result.average);
            // The table's average over the reference's: 3 against 2 gives 1.5. It is taken from
            // the unrounded averages, not from the printed numbers.
            if (referenceAverage)
                lines += u'\t' + shortestNumberText(result.average / *referenceAverage);
            // The tab is written even when the table has no sd, so that every row keeps the same
            // number of columns.
            if (withSd)
                lines += u'\t' + (result.sd ? shortestNumberText(*result.sd) : QString());
            lines += u'\n';
        }
        for (const QString& line : coverage)
            text += line + u'\n';
        if (withSd)
            text += QStringLiteral("# sd: 1 sd from the elemental covariance at each energy, energies taken as fully "
                                   "correlated (an upper bound)\n");
        // The conditions and their order must match those that build the rows above, or the names
        // would stand over the wrong columns.
        if (parser.isSet(headerOption)) {
            QStringList columns { QStringLiteral("TITLE"), QStringLiteral("KERMA") };
            if (referenceAverage)
                columns << QStringLiteral("RATIO");
            if (withSd)
                columns << QStringLiteral("SD");
            text += headerLine(columns);
        }
        out.out = (text + lines).toUtf8();
        // Warnings go to standard error beside a complete result, and the status stays 0.
        for (const QString& w : warnings)
            out.err += (QStringLiteral("fluvane fold: ") + w + u'\n').toUtf8();
        return out;
    }

}

// The values follow the order of Subcommand's fields: name, summary, usage, handler. The usage
// text is built at this call, and again by run() when --help is asked for.
Subcommand foldSubcommand()
{
    return { Command, QStringLiteral("print tables' kerma factors averaged over a neutron fluence spectrum"),
        foldUsage(), run };
}

}
