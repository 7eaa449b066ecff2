/*
 * Turns the title, density and composition texts into a draft of the table file, along with what
 * is wrong with each. The shorter draftComposition picks the syntax from the text and hands over
 * to the longer one, which checks title and density, parses the composition, finds the element
 * table and computes the mixture. A title or density problem does not stop it, but a composition
 * that fails to parse or an absent table does, because the mixture needs both. The byte methods
 * return nothing until ready() holds.
 */
#include "compositiondraft.h"

#include "tablesd.h"

#include "chemicalformula.h"
#include "kermatablewriter.h"
#include "massfractions.h"

#include <charconv>
#include <cmath>
#include <string>

CompositionSyntax detectCompositionSyntax(const QString& text)
{
    static const QString separators = QStringLiteral(" \t\r\n,;:.");
    // Trimmed first, so that blanks around a formula do not make it a list; one inside, as in "H2
    // O", does.
    for (const QChar c : text.trimmed())
        if (separators.contains(c) || c.isSpace())
            return CompositionSyntax::MassFractions;
    return CompositionSyntax::Formula;
}

std::optional<double> parseDecimalNumber(const QString& text)
{
    const std::string s = text.trimmed().toStdString();
    const char* begin = s.c_str();
    const char* end = begin + s.size();
    // from_chars takes no "+"; one is allowed, but not before another sign.
    if (begin != end && *begin == '+') {
        ++begin;
        // Without this test "+-5" would pass, since from_chars accepts the "-5" left after the
        // plus.
        if (begin != end && (*begin == '-' || *begin == '+'))
            return std::nullopt;
    }
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // from_chars may stop early, as at the comma of "1,05", and it also reads "inf" and "nan"; the
    // tests on ptr and isfinite turn these away.
    if (begin == end || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QByteArray CompositionDraft::fileBytes() const
{
    if (!ready())
        return {};
    return kermaTableText(fileTitle, density, *mixture);
}

QByteArray CompositionDraft::compositionBytes() const
{
    if (!ready())
        return {};
    return compositionSidecarText(mixture->symbols, mixture->fractions);
}

CompositionDraft draftComposition(const QString& title, const QString& densityText, const QString& compositionText,
    const ElementTable* table, const QStringList& undetermined)
{
    return draftComposition(
        title, densityText, compositionText, detectCompositionSyntax(compositionText), table, undetermined);
}

CompositionDraft draftComposition(const QString& title, const QString& densityText, const QString& compositionText,
    CompositionSyntax syntax, const ElementTable* table, const QStringList& undetermined)
{
    CompositionDraft draft;

    draft.titleProblem = titleProblem(title);
    if (!draft.titleProblem) {
        draft.fileTitle = computedTitle(title);
        QString nameError;
        // The same name as from the file's title (the mark is dropped), but a
        // refusal quotes the title as typed.
        if (const auto name = tableFileName(title, &nameError))
            draft.fileName = *name;
        else
            draft.titleProblem = nameError;
    }

    if (const auto density = parseDecimalNumber(densityText)) {
        draft.density = *density;
        draft.densityProblem = densityProblem(*density);
    } else {
        draft.densityProblem = QStringLiteral("\"%1\" is not a number (write it with \".\", as 1.05)")
                                   .arg(quotedForMessage(densityText.trimmed(), 40));
    }

    draft.syntax = syntax;
    auto parsed = draft.syntax == CompositionSyntax::Formula ? parseChemicalFormula(compositionText)
                                                             : parseMassFractions(compositionText);
    if (auto* error = std::get_if<CompositionError>(&parsed)) {
        draft.compositionProblem = *error;
        return draft;
    }
    QString tableError;
    // The shared table is fetched only when the caller gave none and the composition has parsed.
    if (!table)
        table = ElementTable::embeddedShared(&tableError);
    if (!table) {
        draft.tableProblem = tableError;
        return draft;
    }
    auto mixed = computeMixture(std::get<Composition>(parsed), *table, undetermined);
    if (auto* error = std::get_if<CompositionError>(&mixed))
        draft.compositionProblem = *error;
    else
        draft.mixture = std::get<Mixture>(std::move(mixed));
    // Whether the table is rough is known only once the mixture exists, so the title set earlier
    // is replaced here.
    if (draft.mixture && !draft.titleProblem)
        draft.fileTitle = computedTitle(title, draft.mixture->rough());
    return draft;
}

qsizetype indexOfCharacterPosition(const QString& text, int position)
{
    // Undoes characterPosition: in a surrogate pair followed by "H2", position 3 gives index 3,
    // the "2". Positions 0 and 1 both give index 0.
    qsizetype index = 0;
    for (int p = 1; p < position && index < text.size(); ++p) {
        if (text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
            ++index;
        ++index;
    }
    return index;
}
