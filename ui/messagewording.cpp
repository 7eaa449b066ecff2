/*
 * Rewords the core layer's English messages in the interface language by matching them against a
 * table of templates. On first use each template becomes an anchored regular expression; worded()
 * takes the first that fits, words each captured value by the same table, and puts the results
 * into the translated template. So a message made of parts is reworded from the outside in, and
 * text that fits no template comes back unchanged. tableError() and saveFailure() use worded() for
 * the reason and add the sentence around it: the file and line, or the stage that failed.
 */
#include "messagewording.h"

#include <QDir>
#include <QRegularExpression>

#include <vector>

namespace {

// One message in both languages. The numbers tie the values together, not their order: the English
// "sum to %1, not 1 (within %2)" has a Japanese text that names %2 before %1.
struct Pattern {
    // Compared literally outside the values, so it has to agree with the core layer's wording to
    // the character; a message that differs is shown in English.
    const char* english; // as the core layer words it, %1… for the values
    const char* japanese; // the source text of its translation, the same values
};

// The longer of two patterns that share a start comes first. Whole messages
// come before the parts that are only values of others. A value is any text,
// except in the names of fields, where it is a number.
const Pattern Patterns[] = {
    // Chemical formulas
    { "the formula is empty", QT_TRANSLATE_NOOP("MessageWording", "化学式が空です") },
    { "the formula is longer than %1 characters",
        QT_TRANSLATE_NOOP("MessageWording", "化学式が %1 文字より長くなっています") },
    { "count larger than %1", QT_TRANSLATE_NOOP("MessageWording", "%1 より大きい個数") },
    { "a count of 0", QT_TRANSLATE_NOOP("MessageWording", "個数が 0 です") },
    { "a count starting with 0: \"%1\"", QT_TRANSLATE_NOOP("MessageWording", "0 で始まる個数: 「%1」") },
    { "unknown element symbol \"%1\" (did you mean \"%2\"?)",
        QT_TRANSLATE_NOOP("MessageWording", "知らない元素記号「%1」(「%2」のことですか?)") },
    { "unknown element symbol \"%1\"", QT_TRANSLATE_NOOP("MessageWording", "知らない元素記号「%1」") },
    { "parentheses nested deeper than %1",
        QT_TRANSLATE_NOOP("MessageWording", "括弧の入れ子が %1 段より深くなっています") },
    { "\")\" closes no parenthesis", QT_TRANSLATE_NOOP("MessageWording", "「)」に対応する「(」がありません") },
    { "empty parentheses", QT_TRANSLATE_NOOP("MessageWording", "括弧の中が空です") },
    { "a count with no element or group before it", QT_TRANSLATE_NOOP("MessageWording", "前に元素も括弧もない個数") },
    { "\"%1\": element symbols start with a capital letter",
        QT_TRANSLATE_NOOP("MessageWording", "「%1」: 元素記号は大文字で始まります") },
    { "stray character \"%1\"", QT_TRANSLATE_NOOP("MessageWording", "余分な文字「%1」") },
    { "\"(\" is not closed", QT_TRANSLATE_NOOP("MessageWording", "「(」が閉じていません") },
    { "the count of %1 is too large", QT_TRANSLATE_NOOP("MessageWording", "%1 の個数が大きすぎます") },
    // Lists of mass fractions
    { "the list is longer than %1 characters",
        QT_TRANSLATE_NOOP("MessageWording", "一覧が %1 文字より長くなっています") },
    { "the list of mass fractions is empty", QT_TRANSLATE_NOOP("MessageWording", "質量分率の一覧が空です") },
    { "an empty entry between two separators", QT_TRANSLATE_NOOP("MessageWording", "区切りの間に項目がありません") },
    { "a number with no element symbol before it (write decimals with \".\", not \",\")",
        QT_TRANSLATE_NOOP("MessageWording", "前に元素記号のない数 (小数点は「,」でなく「.」で書いて下さい)") },
    { "a number with no element symbol before it", QT_TRANSLATE_NOOP("MessageWording", "前に元素記号のない数") },
    { "%1 is listed twice (first at position %2)",
        QT_TRANSLATE_NOOP("MessageWording", "%1 が 2 度あります (最初は %2 文字目)") },
    { "%1 has no fraction", QT_TRANSLATE_NOOP("MessageWording", "%1 の分率がありません") },
    { "%1 and its fraction need a blank or a colon between them",
        QT_TRANSLATE_NOOP("MessageWording", "%1 と分率の間には空白かコロンが要ります") },
    { "the fraction of %1 is not a number: \"%2\"",
        QT_TRANSLATE_NOOP("MessageWording", "%1 の分率が数ではありません: 「%2」") },
    { "the fraction of %1 is not a number", QT_TRANSLATE_NOOP("MessageWording", "%1 の分率が数ではありません") },
    { "the fraction of %1 is longer than %2 characters",
        QT_TRANSLATE_NOOP("MessageWording", "%1 の分率が %2 文字より長くなっています") },
    { "the fraction of %1 is out of range: %2", QT_TRANSLATE_NOOP("MessageWording", "%1 の分率が範囲外です: %2") },
    { "the fraction of %1 is negative: %2", QT_TRANSLATE_NOOP("MessageWording", "%1 の分率が負です: %2") },
    { "the fractions sum to %1, not 1 (within %2); they look like percentages: write 0.101, not 10.1",
        QT_TRANSLATE_NOOP("MessageWording",
            "分率の和が 1 (許容 %2) でなく %1 です。百分率のようです: 10.1 でなく 0.101 と書いて下さい") },
    { "the fractions sum to %1, not 1 (within %2)",
        QT_TRANSLATE_NOOP("MessageWording", "分率の和が 1 (許容 %2) でなく %1 です") },
    // The mixture
    { "the composition names no element", QT_TRANSLATE_NOOP("MessageWording", "組成に元素がありません") },
    { "no elemental kerma factor for %1 (the data give factors for %2 only)",
        QT_TRANSLATE_NOOP("MessageWording", "%1 の元素のカーマファクターがありません (データにあるのは %2 だけです)") },
    { "the composition has no mass", QT_TRANSLATE_NOOP("MessageWording", "組成の質量が 0 です") },
    { "the computed kerma factor at %1 MeV is %2, not a positive number",
        QT_TRANSLATE_NOOP("MessageWording", "%1 MeV で計算したカーマファクターが %2 で、正の数ではありません") },
    // The title and the density
    { "the title is empty", QT_TRANSLATE_NOOP("MessageWording", "タイトルが空です") },
    { "the title is not valid text at position %1",
        QT_TRANSLATE_NOOP("MessageWording", "タイトルの %1 文字目が正しい文字ではありません") },
    { "the title holds a line end or control character (U+%1) at position %2",
        QT_TRANSLATE_NOOP("MessageWording", "タイトルの %2 文字目に改行か制御文字 (U+%1) があります") },
    { "the title is longer than %1 bytes",
        QT_TRANSLATE_NOOP("MessageWording", "タイトルが %1 バイトより長くなっています") },
    { "the title \"%1\" leaves nothing to name a file with",
        QT_TRANSLATE_NOOP("MessageWording", "タイトル「%1」からはファイル名が作れません") },
    { "the file name the title gives would be %1 bytes long; at most %2 are allowed",
        QT_TRANSLATE_NOOP("MessageWording", "タイトルから作るファイル名が %1 バイトになります。%2 バイトまでです") },
    { "the density must be a positive finite number (g/cm³), not %1",
        QT_TRANSLATE_NOOP("MessageWording", "密度 (g/cm³) は正の有限な数でなければなりません。%1 ではいけません") },
    { "\"%1\" is not a number (write it with \".\", as 1.05)",
        QT_TRANSLATE_NOOP("MessageWording", "「%1」は数ではありません (1.05 のように「.」で書いて下さい)") },
    // Table files
    { "is empty", QT_TRANSLATE_NOOP("MessageWording", "空です") },
    { "has a title line longer than %1 bytes",
        QT_TRANSLATE_NOOP("MessageWording", "タイトル行が %1 バイトより長くなっています") },
    { "cannot be opened: %1", QT_TRANSLATE_NOOP("MessageWording", "開けません: %1") },
    { "cannot be read: %1", QT_TRANSLATE_NOOP("MessageWording", "読めません: %1") },
    { "is not a regular file (it is a directory)",
        QT_TRANSLATE_NOOP("MessageWording", "通常のファイルではありません (フォルダです)") },
    { "is not a regular file (it is a named pipe)",
        QT_TRANSLATE_NOOP("MessageWording", "通常のファイルではありません (名前付きパイプです)") },
    { "is not a regular file (it is a device)",
        QT_TRANSLATE_NOOP("MessageWording", "通常のファイルではありません (デバイスです)") },
    { "is not a regular file (it is a socket)",
        QT_TRANSLATE_NOOP("MessageWording", "通常のファイルではありません (ソケットです)") },
    { "is not a regular file", QT_TRANSLATE_NOOP("MessageWording", "通常のファイルではありません") },
    { "ends after %1; %2", QT_TRANSLATE_NOOP("MessageWording", "%1 の後で終わっています。%2") },
    { "%1 is empty", QT_TRANSLATE_NOOP("MessageWording", "%1 が空です") },
    { "%1 has no closing quote within %2 bytes",
        QT_TRANSLATE_NOOP("MessageWording", "%1 の引用符が %2 バイト以内で閉じていません") },
    { "%1 has no closing quote", QT_TRANSLATE_NOOP("MessageWording", "%1 の引用符が閉じていません") },
    { "%1 has text after its closing quote: %2",
        QT_TRANSLATE_NOOP("MessageWording", "%1 の閉じた引用符の後に文字があります: %2") },
    { "%1 is longer than %2 bytes", QT_TRANSLATE_NOOP("MessageWording", "%1 が %2 バイトより長くなっています") },
    { "%1 is not positive: %2 (too small for a double, rounds to 0)",
        QT_TRANSLATE_NOOP("MessageWording", "%1 が正ではありません: %2 (倍精度には小さすぎ、0 になります)") },
    { "%1 is not positive: %2", QT_TRANSLATE_NOOP("MessageWording", "%1 が正ではありません: %2") },
    { "%1 is out of range: %2 (too large for a double)",
        QT_TRANSLATE_NOOP("MessageWording", "%1 が範囲外です: %2 (倍精度には大きすぎます)") },
    { "%1 is not a number: %2", QT_TRANSLATE_NOOP("MessageWording", "%1 が数ではありません: %2") },
    // Saving
    { "it is a FIFO that nothing reads from", QT_TRANSLATE_NOOP("MessageWording", "読み手のいない名前付きパイプです") },
    { "it is a socket; only regular files, character devices and FIFOs are written",
        QT_TRANSLATE_NOOP("MessageWording",
            "ソケットです。書き込むのは通常のファイル、キャラクターデバイスと名前付きパイプだけです") },
    { "it is a block device; only regular files, character devices and FIFOs are written",
        QT_TRANSLATE_NOOP("MessageWording",
            "ブロックデバイスです。書き込むのは通常のファイル、キャラクターデバイスと名前付きパイプだけです") },
    { "it is not a regular file; only regular files, character devices and FIFOs are written",
        QT_TRANSLATE_NOOP("MessageWording",
            "通常のファイルではありません。書き込むのは通常のファイル、キャラクターデバイスと名前付きパイプだけです") },
    { "the content could not be written", QT_TRANSLATE_NOOP("MessageWording", "内容を書き込めませんでした") },
    // Parts of the table messages above, worded as their values
    { "the title line", QT_TRANSLATE_NOOP("MessageWording", "タイトル行") },
    { "field 1 (density)", QT_TRANSLATE_NOOP("MessageWording", "フィールド 1 (密度)") },
    { "field %1 (energy of pair %2)", QT_TRANSLATE_NOOP("MessageWording", "フィールド %1 (%2 組目のエネルギー)") },
    { "field %1 (kerma factor of pair %2)",
        QT_TRANSLATE_NOOP("MessageWording", "フィールド %1 (%2 組目のカーマファクター)") },
    { "field 1 (density) is needed", QT_TRANSLATE_NOOP("MessageWording", "フィールド 1 (密度) が要ります") },
    { "%1 fields are needed", QT_TRANSLATE_NOOP("MessageWording", "%1 個のフィールドが要ります") },
};

// A Pattern ready for matching: value %N has become the capture group vN.
struct CompiledPattern {
    QRegularExpression expression;
    const char* japanese;
};

// Compiled once, on the first call, and kept for the rest of the run. The vector has the order of
// Patterns, on which the choice of the first match in worded() depends.
const std::vector<CompiledPattern>& compiledPatterns()
{
    static const std::vector<CompiledPattern> compiled = [] {
        std::vector<CompiledPattern> out;
        // One digit only, so a template can hold the values %1 to %9; "%10" would be read as %1
        // followed by a 0.
        static const QRegularExpression value(QStringLiteral("%(\\d)"));
        for (const Pattern& pattern : Patterns) {
            const QString english = QString::fromUtf8(pattern.english);
            // Anchored at both ends, since a template must cover the whole message: unanchored,
            // "is empty" would already be found in "the title line is empty" and the name of the
            // line would be lost.
            QString expression = QStringLiteral("^");
            qsizetype from = 0;
            for (auto it = value.globalMatch(english); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                // The fixed text between two values is escaped, because the templates contain
                // parentheses, question marks and dots that would otherwise act as regular
                // expression syntax.
                expression += QRegularExpression::escape(english.mid(from, match.capturedStart() - from));
                // Field and pair numbers are numbers, so that "field %1 (…)"
                // never takes a whole message whose value starts so.
                const bool number = english.startsWith(QLatin1String("field "));
                // The value is matched lazily, so it ends at the first place where the rest of the
                // template fits: for "%1 is not a number: %2" a second " is not a number: " in the
                // message falls into %2.
                expression += QStringLiteral("(?<v%1>%2)")
                                  .arg(match.captured(1), number ? QStringLiteral("\\d+") : QStringLiteral(".*?"));
                from = match.capturedEnd();
            }
            expression += QRegularExpression::escape(english.mid(from)) + QStringLiteral("$");
            // With DotMatchesEverythingOption a value may contain line ends; by default "." would
            // stop at them and the message would stay unworded.
            out.push_back(
                { QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption), pattern.japanese });
        }
        return out;
    }();
    return compiled;
}

// The template with each %N replaced by values[N] at once, so that a value
// holding "%1" stays as it is.
QString filled(const QString& text, const QStringList& values)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1).isDigit()) {
            const int n = text.at(i + 1).digitValue();
            // A number with no value, such as %0, or %3 with two values, stays in the text.
            // Otherwise the value replaces both characters, and the extra step skips the digit.
            if (n >= 1 && n <= values.size()) {
                out += values.at(n - 1);
                ++i;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

}

// Recursive: "ends after the title line; field 1 (density) is needed" matches "ends after %1; %2",
// then "the title line" and "field 1 (density) is needed" each match a template of their own.
// Every template has fixed text besides its values, so a value is shorter than its message and the
// recursion ends.
QString MessageWording::worded(const QString& message)
{
    // The first match wins, which is why the order counts: "%1 is not positive: %2" would also fit
    // a message ending in "(too small for a double, rounds to 0)" and leave that remark in English
    // inside %2.
    for (const CompiledPattern& pattern : compiledPatterns()) {
        const QRegularExpressionMatch match = pattern.expression.match(message);
        if (!match.hasMatch())
            continue;
        QStringList values;
        for (int n = 1; n <= 9; ++n) {
            const QString name = QStringLiteral("v%1").arg(n);
            // Stops at the first missing number, so a template has to number its values from 1
            // without a gap. A template without values leaves the list empty.
            if (!pattern.expression.namedCaptureGroups().contains(name))
                break;
            values << worded(match.captured(name));
        }
        // Translated first and filled after: the translation is looked up by the template with its
        // %N still in place, and a translator may change their order.
        return filled(tr(pattern.japanese), values);
    }
    // Ends the recursion for plain values such as a number or an element symbol, and keeps an
    // unlisted message in its English wording.
    return message;
}

QString MessageWording::tableError(const TableReadError& error)
{
    // The file as the English message shows it (control characters escaped).
    QString file = error.message();
    file.chop(error.what.size() + 2);
    if (error.line > 0)
        file.chop(QStringLiteral(", line %1").arg(error.line).size());
    // A line of 0 or less means the error has no line; file and reason are then joined without any
    // text to translate.
    return error.line > 0 ? tr("%1, %2 行目: %3").arg(file).arg(error.line).arg(worded(error.what))
                          : QStringLiteral("%1: %2").arg(file, worded(error.what));
}

QString MessageWording::saveFailure(const SaveFailure& failure)
{
    const QString reason = worded(failure.reason);
    switch (failure.stage) {
    case SaveFailure::Stage::Open:
        return tr("ファイルを開けませんでした: %1").arg(reason);
    case SaveFailure::Stage::Write:
        return tr("内容を書き込めませんでした: %1").arg(reason);
    // Leaves the switch for the return below, so the function has a result on every path.
    case SaveFailure::Stage::Finish:
        break;
    }
    return tr("書き込みを終えられませんでした: %1").arg(reason);
}
