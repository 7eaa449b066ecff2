/*
 * Adds up and normalises a composition's weights, and prepares positions and pieces of text for
 * error messages. characterPosition and quotedForMessage step over surrogate pairs in the same
 * way, so both count a pair as one character.
 */
#include "composition.h"

double Composition::totalWeight() const
{
    double total = 0.0;
    for (const CompositionEntry& e : entries)
        total += e.weight;
    return total;
}

QList<double> Composition::massFractions() const
{
    const double total = totalWeight();
    QList<double> fractions;
    fractions.reserve(entries.size());
    for (const CompositionEntry& e : entries)
        fractions.append(e.weight / total);
    return fractions;
}

QString CompositionError::message() const
{
    if (position <= 0)
        return what;
    return QStringLiteral("position %1: %2").arg(position).arg(what);
}

int characterPosition(const QString& text, qsizetype index)
{
    int position = 1;
    // Counts the characters before index; an index past the end gives the position just after the
    // last character.
    for (qsizetype i = 0; i < index && i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++position;
    }
    return position;
}

QString quotedForMessage(QStringView text, int limit)
{
    QString shown;
    int characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Tested before the next character is added, so the ellipsis appears only when text is
        // left over, and it comes on top of the limit.
        if (characters == limit) {
            shown += QStringLiteral("…");
            break;
        }
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            shown += c;
            shown += text.at(++i);
        } else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph || c.isSurrogate()) {
            // A lone surrogate lands here too, shown for example as U+D83D. The whole code counts
            // as one character towards the limit.
            shown += QStringLiteral("U+")
                + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        } else {
            shown += c;
        }
        ++characters;
    }
    return shown;
}
