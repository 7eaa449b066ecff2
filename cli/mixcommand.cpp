/*
 * Computes the kerma table of a material from its title, density and composition, and writes it to
 * a file or to standard output. The longer runMixCommand() parses the options, leaves the checking
 * and computing to draftComposition(), settles the target and only then writes, so a refused call
 * leaves no file behind. Warnings, the report and errors go to err, which keeps out free for the
 * table or the usage. A table saved as a regular file gets a second file beside it that holds the
 * composition.
 */
#include "mixcommand.h"

#include "commandline.h"
#include "compositiondraft.h"
#include "elementtable.h"
#include "mixture.h"
#include "printfnumber.h"
#include "safesave.h"
#include "tablesd.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

// The call itself cannot be carried out as given: bad options, bad values, or a target that may
// not be replaced.
constexpr int Refused = 2;
// The call was acceptable, but the element data had a problem or the output could not be written.
constexpr int Failed = 1;

// None of the limits quoted here is tested in this file, so a change where they are applied has to
// be repeated in this text.
const QString Usage = QStringLiteral(
    "Usage: fluvane mix --title TITLE --density D (--formula F | --fractions LIST) --output FILE [--force] [--report]\n"
    "\n"
    "Writes the kerma table of a material of any composition, by the mixture rule from\n"
    "the elemental kerma factors.\n"
    "\n"
    "  --title TITLE      the material's name; \" (computed)\" is appended unless it says so,\n"
    "                     \" (computed, rough)\" for a rough table (below)\n"
    "  --density D        density in g/cm3, a positive number (\".\" as decimal point)\n"
    "  --formula F        a chemical formula: H2O, C5H8O2, Ca10(PO4)6(OH)2\n"
    "  --fractions LIST   mass fractions: \"H:0.111898,O:0.888102\" or \"H 0.101, C 0.776, ...\";\n"
    "                     they must sum to 1 within 0.005 and are normalised\n"
    "  --output FILE      the file to write; a folder: the file name comes from the title;\n"
    "                     - : standard output\n"
    "  --force            replace an existing regular file (a character device or a FIFO\n"
    "                     with a reader is written into; a socket is refused)\n"
    "  --report           print the mass fractions and the accuracy per energy band\n"
    "                     to standard error\n"
    "\n"
    "A table is rough when, in some energy band, elements the data do not determine\n"
    "carry more than 1 % of the kerma or the stated 1 sd exceeds 10 %; mix then warns\n"
    "on standard error (with or without --report) and says so in the title.\n"
    "An option given twice is refused.\n");

QString quoted(const QString& text) { return QLatin1Char('"') + quotedForMessage(text, 60) + QLatin1Char('"'); }

// Writes to err, so that the report does not mix with a table sent to standard output. The title
// passed in is the one the file carries, with its ending.
void printReport(const Mixture& mixture, const QString& title, QTextStream& err)
{
    err << "Material: " << quotedForMessage(title, 200) << "\n";
    err << "Mass fractions (normalised):\n";
    // symbols and fractions are parallel lists: one index is one element, and both must have the
    // same length.
    for (qsizetype i = 0; i < mixture.symbols.size(); ++i)
        err << "  " << mixture.symbols.at(i).leftJustified(3) << formatC("%.6f", mixture.fractions.at(i)) << "\n";
    err << "Stated accuracy (1 sd, worst point of each band):\n";
    // relativeSd is a fraction and is printed as a percentage: 0.034 reads 3.40. An energy of
    // 0.0253 MeV reads 2.53E-02.
    for (const BandAccuracy& band : mixture.bands) {
        err << "  " << QString::fromUtf8(band.band.label).leftJustified(18) << formatC("%6.2f", 100.0 * band.relativeSd)
            << " %  at " << formatC("%.2E", band.worstEnergy) << " MeV\n";
    }
    // A second pass, so that the warnings follow the accuracy lines and do not break up their
    // columns.
    for (const BandAccuracy& band : mixture.bands)
        if (band.warns())
            err << "Warning, " << QString::fromUtf8(band.band.label) << ": " << band.warning() << "\n";
}

}

// The form for callers with no element table of their own: it passes a null table and
// undeterminedElements() on, and the overload below hands both to draftComposition() as they are.
int runMixCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    return runMixCommand(arguments, out, err, nullptr, undeterminedElements());
}

// Returns the exit status: 0, Refused or Failed. Tests of the order below matter to callers, since
// only the first problem is reported.
int runMixCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, const ElementTable* givenTable,
    const QStringList& undetermined)
{
    // Returns the status so that a check can refuse and leave in one statement. The flush puts the
    // message out before the caller gets control back.
    const auto refuse = [&](const QString& why) {
        err << "fluvane mix: " << why << "\n";
        err.flush();
        return Refused;
    };

    QCommandLineParser parser;
    // Makes -force mean --force and not the five short options f, o, r, c, e. It must be set
    // before parse().
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption title(QStringLiteral("title"), QString(), QStringLiteral("TITLE"));
    const QCommandLineOption density(QStringLiteral("density"), QString(), QStringLiteral("D"));
    const QCommandLineOption formula(QStringLiteral("formula"), QString(), QStringLiteral("F"));
    const QCommandLineOption fractions(QStringLiteral("fractions"), QString(), QStringLiteral("LIST"));
    const QCommandLineOption output(QStringLiteral("output"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption force(QStringLiteral("force"));
    const QCommandLineOption report(QStringLiteral("report"));
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    // The parser and repeatedOption() share this list, so a new option added here is covered by
    // both.
    const QList<QCommandLineOption> options { title, density, formula, fractions, output, force, report, help };
    parser.addOptions(options);
    if (!parser.parse(QStringList { QStringLiteral("fluvane mix") } + arguments))
        return refuse(parser.errorText() + QStringLiteral(" (fluvane mix --help shows the usage)"));
    if (const std::optional<QString> repeated = CommandLine::repeatedOption(parser.optionNames(), options))
        return refuse(*repeated + QStringLiteral(" (fluvane mix --help shows the usage)"));
    // Comes before the checks for missing options, so that --help needs nothing else.
    if (parser.isSet(help)) {
        out << Usage;
        out.flush();
        return 0;
    }
    // Also catches a list that the shell has split: with --fractions H 0.101, C 0.776 and no
    // quotes, the option's value is just H, and "0.101," is refused here.
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument %1").arg(quoted(parser.positionalArguments().first())));
    for (const QCommandLineOption* option : { &title, &density, &output })
        if (!parser.isSet(*option))
            return refuse(QStringLiteral("--%1 is missing (fluvane mix --help shows how to call it)")
                              .arg(option->names().first()));
    // The two are equal when both or neither is given, so one test covers both mistakes and the
    // message tells them apart.
    if (parser.isSet(formula) == parser.isSet(fractions))
        return refuse(QStringLiteral("give either --formula or --fractions, not %1")
                          .arg(parser.isSet(formula) ? QStringLiteral("both") : QStringLiteral("neither")));

    // Title, density and composition are checked and computed as the
    // composition dialog does; the first problem is refused, in the dialog's
    // order, naming the option it comes from.
    const bool byFormula = parser.isSet(formula);
    const QString compositionText = parser.value(byFormula ? formula : fractions);
    const QString compositionOption = byFormula ? QStringLiteral("--formula") : QStringLiteral("--fractions");
    const CompositionDraft draft = draftComposition(parser.value(title), parser.value(density), compositionText,
        byFormula ? CompositionSyntax::Formula : CompositionSyntax::MassFractions, givenTable, undetermined);
    if (draft.titleProblem)
        return refuse(QStringLiteral("--title: ") + *draft.titleProblem);
    if (draft.densityProblem)
        return refuse(QStringLiteral("--density: ") + *draft.densityProblem);
    if (draft.compositionProblem)
        return refuse(QStringLiteral("%1 %2: %3")
                          .arg(compositionOption, quoted(compositionText), draft.compositionProblem->message()));
    // Not a fault of the options, so no option is named and the status is Failed.
    if (draft.tableProblem) {
        err << "fluvane mix: " << *draft.tableProblem << "\n";
        err.flush();
        return Failed;
    }
    // Reached only when the draft reported no problem; the steps below rely on that and
    // dereference draft.mixture without a test.
    const QByteArray bytes = draft.fileBytes();

    // Where it goes.
    const QString outputText = parser.value(output);
    // An option given with an empty value counts as set, so the test for missing options lets it
    // through. It must stop here, because an empty path means standard output below.
    if (outputText.isEmpty())
        return refuse(QStringLiteral("--output is empty"));
    QString path;
    if (outputText != QStringLiteral("-")) {
        path = outputText;
        // For a folder the file name comes from the draft. The joined path is tested again next,
        // since a folder may already have that very name.
        if (QFileInfo(path).isDir())
            path = QDir(path).filePath(draft.fileName);
        const QFileInfo target(path);
        if (target.isDir())
            return refuse(QStringLiteral("--output: %1 is a folder").arg(quoted(QDir::toNativeSeparators(path))));
        // Asked before anything is written; without --force an entry that the save would replace
        // is left as it is.
        if (saveReplacesEntry(path) && !parser.isSet(force))
            return refuse(
                QStringLiteral("--output: %1 exists; --force replaces it").arg(quoted(QDir::toNativeSeparators(path))));
    }

    if (draft.mixture->rough()) {
        err << "fluvane mix: warning: a rough table, titled " << quoted(draft.fileTitle) << ":\n";
        for (const QString& line : draft.mixture->roughness())
            err << "  " << line << "\n";
    }
    if (parser.isSet(report))
        printReport(*draft.mixture, draft.fileTitle, err);

    if (path.isEmpty()) {
        // The file's bytes as they are; the stream writes UTF-8, as the title is.
        out << QString::fromUtf8(bytes);
        // Flushed before the status is read: a full disk or a closed pipe may show only when the
        // buffered text is really written.
        out.flush();
        if (out.status() != QTextStream::Ok) {
            err << "fluvane mix: cannot write to standard output\n";
            err.flush();
            return Failed;
        }
    } else {
        // The table is saved first. If that fails the command ends here, so no composition is
        // written for a table that was not saved.
        if (const auto failure = saveFileSafely(path, bytes)) {
            err << "fluvane mix: " << *failure << "\n";
            err.flush();
            return Failed;
        }
        // The composition beside the table (a regular file; nothing beside a
        // device or a pipe), so that its accuracy can be stated.
        const QString sidecar = compositionSidecarPath(path);
        // Asked after the save, when a newly created table exists and counts as a regular file.
        // Otherwise nothing is saved and the empty result counts as success.
        const auto failure
            = QFileInfo(path).isFile() ? saveFileSafely(sidecar, draft.compositionBytes()) : std::nullopt;
        if (failure) {
            // The table stays in place although the status is Failed, so the message names both
            // files and says which one was written.
            err << "fluvane mix: " << QDir::toNativeSeparators(path) << " is written, but not its composition "
                << QDir::toNativeSeparators(sidecar) << ": " << *failure << "\n";
            err.flush();
            return Failed;
        }
        // Stands after both saves, so the line appears only when the table and any composition
        // file are complete.
        if (parser.isSet(report))
            err << "Written: " << QDir::toNativeSeparators(path) << "\n";
    }
    err.flush();
    return 0;
}

QString mixUsage() { return Usage; }
