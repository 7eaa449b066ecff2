/*
 * Checks a table's title and density, marks the title as computed, derives a file name from it and
 * prints the table's bytes. kermaTableText checks and marks nothing itself, so titleProblem,
 * densityProblem and computedTitle have to be applied before it. The two marks tie the functions
 * together: computedTitle adds them, tableFileName takes them off again, and titleProblem measures
 * the title with the longer one on.
 */
#include "kermatablewriter.h"

#include "kermatablefile.h"

#include "printfnumber.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString ComputedMark = QStringLiteral("(computed)");
const QString RoughMark = QStringLiteral("(computed, rough)");

// Besides control, format and separator characters this catches the last two code points of every
// plane, which are never characters: U+FFFE and U+1FFFF both give 0xFFFE under the mask.
bool isInvisible(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph || category == QChar::Other_Surrogate || (c & 0xFFFE) == 0xFFFE;
}

// The test for c < 0x80 comes first because the cast keeps just 16 bits: U+1002F would otherwise
// turn into "/" and be refused.
bool isRefusedInName(char32_t c)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    return (c < 0x80 && refused.contains(QChar(char16_t(c)))) || isInvisible(c);
}

// Matches the device name alone or followed by a dot and anything else, in any case: "con" and
// "NUL.txt" match, "CONSOLE" does not.
bool isWindowsDeviceName(const QString& base)
{
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"), QRegularExpression::CaseInsensitiveOption);
    return device.match(base).hasMatch();
}

QString printed(const char* format, double value) { return QString::fromLatin1(formatC(format, value)); }

}

std::optional<QString> titleProblem(const QString& title)
{
    if (title.trimmed().isEmpty())
        return QStringLiteral("the title is empty");
    // Counts characters, not UTF-16 units: a surrogate pair advances i by two but position by one,
    // so a tab after one emoji is reported at position 2.
    int position = 1;
    for (qsizetype i = 0; i < title.size(); ++i, ++position) {
        const QChar c = title.at(i);
        if (c.isHighSurrogate() && i + 1 < title.size() && title.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        // Valid pairs were skipped above, so a surrogate that gets here has no partner.
        if (c.isSurrogate())
            return QStringLiteral("the title is not valid text at position %1").arg(position);
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            return QStringLiteral("the title holds a line end or control character (U+%1) at position %2")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                .arg(position);
    }
    // The longer of the two marks, so that the title fits whether the table is rough or not.
    if (computedTitle(title, true).toUtf8().size() > TableFileLimits::MaxTitleBytes)
        return QStringLiteral("the title is longer than %1 bytes").arg(TableFileLimits::MaxTitleBytes);
    return std::nullopt;
}

// Looks for the whole word, so "precomputed" does not count.
bool titleSaysComputed(const QString& title)
{
    static const QRegularExpression word(QStringLiteral("\\bcomputed\\b"), QRegularExpression::CaseInsensitiveOption);
    return word.match(title).hasMatch();
}

// Applying it again with the same rough value changes nothing. With rough false, a title already
// marked as rough keeps that mark, since it says "computed" too.
QString computedTitle(const QString& title, bool rough)
{
    QString trimmed = title.trimmed();
    if (!rough) {
        if (titleSaysComputed(trimmed))
            return trimmed;
        return trimmed + QStringLiteral(" ") + ComputedMark;
    }
    static const QRegularExpression roughWord(QStringLiteral("\\brough\\b"), QRegularExpression::CaseInsensitiveOption);
    if (titleSaysComputed(trimmed) && roughWord.match(trimmed).hasMatch())
        return trimmed;
    // Has to come before the more general test below, which such a title also passes: "Water
    // (computed)" must become "Water (computed, rough)", not "Water (computed) (rough)".
    if (trimmed.endsWith(ComputedMark, Qt::CaseInsensitive))
        return trimmed.chopped(ComputedMark.size()).trimmed() + QStringLiteral(" ") + RoughMark;
    if (titleSaysComputed(trimmed))
        return trimmed + QStringLiteral(" (rough)");
    return trimmed + QStringLiteral(" ") + RoughMark;
}

std::optional<QString> densityProblem(double density)
{
    if (!std::isfinite(density) || !(density > 0.0))
        return QStringLiteral("the density must be a positive finite number (g/cm³), not %1")
            .arg(printed("%g", density));
    return std::nullopt;
}

std::optional<QString> tableFileName(const QString& title, QString* error)
{
    const auto refuse = [&](const QString& why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QString base = title.trimmed();
    // Each mark is tried once, and trimming after the cut removes the blank that stood before it.
    for (const QString& mark : { ComputedMark, RoughMark })
        if (base.endsWith(mark, Qt::CaseInsensitive))
            base = base.chopped(mark.size()).trimmed();

    QString name;
    bool meaningful = false;
    // Goes by whole code points, so a character outside the 16-bit range is judged and copied as
    // one.
    for (const char32_t c : base.toUcs4()) {
        if (isRefusedInName(c)) {
            name += QLatin1Char('_');
            continue;
        }
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Separator_Space && c != U'.')
            meaningful = true;
        name += QString::fromUcs4(&c, 1);
    }
    // Done before the device check and before ".csv" is added: "CON." is first cut to "CON", is
    // then recognised and ends as "CON_.csv".
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (!meaningful || name.isEmpty())
        return refuse(
            QStringLiteral("the title \"%1\" leaves nothing to name a file with").arg(quotedForMessage(title, 40)));
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    if (isWindowsDeviceName(name))
        name += QLatin1Char('_');
    name += QStringLiteral(".csv");
    // The limit includes ".csv", which leaves 251 bytes for the rest. At 3 bytes a letter, 83
    // Japanese letters fit (253 bytes) and 84 do not (256).
    const qsizetype bytes = name.toUtf8().size();
    if (bytes > TableFileNameLimits::MaxNameBytes)
        return refuse(QStringLiteral("the file name the title gives would be %1 bytes long; at most %2 are allowed")
                          .arg(bytes)
                          .arg(TableFileNameLimits::MaxNameBytes));
    return name;
}

QByteArray kermaTableText(const QString& title, double density, const Mixture& mixture)
{
    QByteArray text = title.toUtf8();
    text += "\r\n";
    text += formatC("%.6g", density);
    text += "\r\n";
    for (size_t p = 0; p < mixture.energies.size(); ++p) {
        text += formatC("%.2E", mixture.energies[p]);
        text += ',';
        text += formatC("%.3E", mixture.kermas[p]);
        text += "\r\n";
    }
    return text;
}
