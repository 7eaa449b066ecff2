// Typed energy lists: the forms and separators that are accepted, and each way
// a list is refused, with the place and text of the offending token.
#include "energylist.h"
#include "testmain.h"

#include <QLocale>
#include <QTest>

// Checks how typed text becomes a list of energies in MeV-free plain numbers, and how a bad list
// is refused. Each row goes through parseEnergyList, which gives either the energies in typed
// order or one error with its kind, position, token and message. Lines and columns count from 1,
// while the offset counts from 0 into the text as typed. By default a comma separates; with
// DigitComma::Refused a comma directly between two digits is an error, and the last pair of slots
// covers that mode. The metatype declarations let the kind and the vector be columns of test data.
Q_DECLARE_METATYPE(EnergyListError::Kind)
Q_DECLARE_METATYPE(QVector<double>)

using Kind = EnergyListError::Kind;

class TestEnergyList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void decimalPointIgnoresLocale();
    void digitCommaRefused_data();
    void digitCommaRefused();
};

void TestEnergyList::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<double>>("energies");

    QTest::newRow("integer") << QStringLiteral("14") << QVector<double> { 14 };
    QTest::newRow("exponent") << QStringLiteral("1.4E+1") << QVector<double> { 14 };
    QTest::newRow("lower-case exponent without sign") << QStringLiteral("1.4e1") << QVector<double> { 14 };
    QTest::newRow("trailing zero") << QStringLiteral("14.0") << QVector<double> { 14 };
    QTest::newRow("no integer part") << QStringLiteral(".5") << QVector<double> { 0.5 };
    QTest::newRow("no fraction") << QStringLiteral("5.") << QVector<double> { 5 };
    QTest::newRow("plus sign, negative exponent") << QStringLiteral("+2e-3") << QVector<double> { 0.002 };
    QTest::newRow("nearest double") << QStringLiteral("0.1 2.675") << QVector<double> { 0.1, 2.675 };
    // Between the seven numbers stand a comma with a blank, a comma, a tab, LF, CR LF and CR.
    QTest::newRow("every separator") << QStringLiteral("1, 2,3\t4\n5\r\n6\r7")
                                     << QVector<double> { 1, 2, 3, 4, 5, 6, 7 };
    // A run of separators counts as one, and those at either end add no empty entry.
    QTest::newRow("separators around and repeated")
        << QStringLiteral(" ,,14 ,\n\n 15,, ") << QVector<double> { 14, 15 };
    // The list is neither sorted nor cleared of repeats, so results can be shown in the order
    // typed.
    QTest::newRow("order and repeats kept") << QStringLiteral("3 1 3") << QVector<double> { 3, 1, 3 };
    QTest::newRow("full-width digits, point and comma")
        << QStringLiteral("１４，１．５") << QVector<double> { 14, 1.5 };
    QTest::newRow("ideographic space and comma") << QStringLiteral("1\u30002、3") << QVector<double> { 1, 2, 3 };
    // Below the smallest normal double but not 0, so it is accepted. Compare 1e-400 among the
    // refused rows, which does read as 0.
    QTest::newRow("subnormal is still positive") << QStringLiteral("1e-320") << QVector<double> { 1e-320 };
    QTest::newRow("largest double") << QStringLiteral("1.7976931348623157e308")
                                    << QVector<double> { 1.7976931348623157e308 };
}

void TestEnergyList::accepted()
{
    QFETCH(QString, text);
    QFETCH(QVector<double>, energies);

    const EnergyList list = parseEnergyList(text);
    // The error exists only for a refused list, so it is touched only when ok() is false.
    QVERIFY2(list.ok(), list.ok() ? "" : qPrintable(list.error->message()));
    QCOMPARE(list.energies, energies);
}

void TestEnergyList::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<EnergyListError::Kind>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("message");

    // Fixes the order and types of the seven columns in one place, so that a row cannot stream
    // them in the wrong order.
    auto row = [](const char* tag, const QString& text, Kind kind, int line, int column, int offset,
                   const QString& token, const QString& message) {
        QTest::newRow(tag) << text << kind << line << column << offset << token << message;
    };
    // An empty list has no token to point at, so line, column and offset are all 0.
    row("nothing", QString(), Kind::Empty, 0, 0, 0, QString(), QStringLiteral("no energy given"));
    row("separators only", QStringLiteral(" ,\t,"), Kind::Empty, 0, 0, 0, QString(), QStringLiteral("no energy given"));
    row("word after a number", QStringLiteral("14 abc"), Kind::NotANumber, 1, 4, 3, QStringLiteral("abc"),
        QStringLiteral("column 4: \"abc\" is not a number"));
    row("letter O for zero", QStringLiteral("14, 1O"), Kind::NotANumber, 1, 5, 4, QStringLiteral("1O"),
        QStringLiteral("column 5: \"1O\" is not a number"));
    // The comma ends the first number, and "5;6" is then read as a single token at offset 2,
    // column 3.
    row("semicolon is no separator", QStringLiteral("1,5;6"), Kind::NotANumber, 1, 3, 2, QStringLiteral("5;6"),
        QStringLiteral("column 3: \"5;6\" is not a number"));
    row("unit after the number", QStringLiteral("14MeV"), Kind::NotANumber, 1, 1, 0, QStringLiteral("14MeV"),
        QStringLiteral("column 1: \"14MeV\" is not a number"));
    row("two points", QStringLiteral("1.2.3"), Kind::NotANumber, 1, 1, 0, QStringLiteral("1.2.3"),
        QStringLiteral("column 1: \"1.2.3\" is not a number"));
    row("point alone", QStringLiteral("."), Kind::NotANumber, 1, 1, 0, QStringLiteral("."),
        QStringLiteral("column 1: \".\" is not a number"));
    row("exponent without digits", QStringLiteral("1e"), Kind::NotANumber, 1, 1, 0, QStringLiteral("1e"),
        QStringLiteral("column 1: \"1e\" is not a number"));
    row("exponent without mantissa", QStringLiteral("e5"), Kind::NotANumber, 1, 1, 0, QStringLiteral("e5"),
        QStringLiteral("column 1: \"e5\" is not a number"));
    // Common number parsers accept "inf" and "nan", and some accept the hexadecimal form below.
    // Here they are not numbers.
    row("infinity", QStringLiteral("inf"), Kind::NotANumber, 1, 1, 0, QStringLiteral("inf"),
        QStringLiteral("column 1: \"inf\" is not a number"));
    row("NaN", QStringLiteral("nan"), Kind::NotANumber, 1, 1, 0, QStringLiteral("nan"),
        QStringLiteral("column 1: \"nan\" is not a number"));
    row("hexadecimal", QStringLiteral("0x10"), Kind::NotANumber, 1, 1, 0, QStringLiteral("0x10"),
        QStringLiteral("column 1: \"0x10\" is not a number"));
    row("two signs", QStringLiteral("+-1"), Kind::NotANumber, 1, 1, 0, QStringLiteral("+-1"),
        QStringLiteral("column 1: \"+-1\" is not a number"));
    row("full-width letter", QStringLiteral("１４ｘ"), Kind::NotANumber, 1, 1, 0, QStringLiteral("１４ｘ"),
        QStringLiteral("column 1: \"１４ｘ\" is not a number"));
    // The token is a valid number, so the refusal concerns its sign. The error points at the
    // minus, offset 2, not at the digits.
    row("negative", QStringLiteral("1 -14"), Kind::NotPositive, 1, 3, 2, QStringLiteral("-14"),
        QStringLiteral("column 3: \"-14\" is not greater than 0"));
    row("zero", QStringLiteral("0"), Kind::NotPositive, 1, 1, 0, QStringLiteral("0"),
        QStringLiteral("column 1: \"0\" is not greater than 0"));
    row("zero with exponent", QStringLiteral("0.000e5"), Kind::NotPositive, 1, 1, 0, QStringLiteral("0.000e5"),
        QStringLiteral("column 1: \"0.000e5\" is not greater than 0"));
    // Reads as 0 like the rows above, but its digits are not all zero, so it gets its own kind:
    // the user did type a positive number.
    row("too small for a double", QStringLiteral("1e-400"), Kind::TooSmall, 1, 1, 0, QStringLiteral("1e-400"),
        QStringLiteral("column 1: \"1e-400\" is too small (it reads as 0)"));
    row("too large for a double", QStringLiteral("2 1e999"), Kind::TooLarge, 1, 3, 2, QStringLiteral("1e999"),
        QStringLiteral("column 3: \"1e999\" is too large"));
    // The exponent itself does not fit a 64-bit integer, and must still be reported as too large,
    // not as malformed.
    row("huge exponent", QStringLiteral("1e99999999999999999999"), Kind::TooLarge, 1, 1, 0,
        QStringLiteral("1e99999999999999999999"), QStringLiteral("column 1: \"1e99999999999999999999\" is too large"));
    row("second line", QStringLiteral("14\n 15 x"), Kind::NotANumber, 2, 5, 7, QStringLiteral("x"),
        QStringLiteral("line 2, column 5: \"x\" is not a number"));
    // CR and LF both count in the offset, giving 4, but end only one line. In the next row two
    // lone CRs also give offset 4, yet end two lines.
    row("CR LF is one line end", QStringLiteral("14\r\nx"), Kind::NotANumber, 2, 1, 4, QStringLiteral("x"),
        QStringLiteral("line 2, column 1: \"x\" is not a number"));
    row("lone CR ends a line", QStringLiteral("14\r\rx"), Kind::NotANumber, 3, 1, 4, QStringLiteral("x"),
        QStringLiteral("line 3, column 1: \"x\" is not a number"));
    // Control characters do not separate, so all of it is one token. The token keeps the raw
    // characters, and only the message shows them as \x01 and \x1B.
    row("control character escaped", QStringLiteral("1\x01\x1b[2J"), Kind::NotANumber, 1, 1, 0,
        QStringLiteral("1\x01\x1b[2J"), QStringLiteral("column 1: \"1\\x01\\x1B[2J\" is not a number"));
    // The token has 61 characters. The message shows the first 40 and an ellipsis, while the token
    // itself stays whole.
    row("long token cut", QString(60, u'9') + u'x', Kind::NotANumber, 1, 1, 0, QString(60, u'9') + u'x',
        QStringLiteral("column 1: \"") + QString(40, u'9') + QStringLiteral("…\" is not a number"));
    // The message holds the markup unescaped, so whatever displays it has to treat it as plain
    // text.
    row("markup shown as text", QStringLiteral("<b>1</b>"), Kind::NotANumber, 1, 1, 0, QStringLiteral("<b>1</b>"),
        QStringLiteral("column 1: \"<b>1</b>\" is not a number"));
}

void TestEnergyList::refused()
{
    QFETCH(QString, text);
    QFETCH(EnergyListError::Kind, kind);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, offset);
    QFETCH(QString, token);
    QFETCH(QString, message);

    const EnergyList list = parseEnergyList(text);
    QVERIFY(!list.ok());
    QVERIFY(list.energies.isEmpty()); // nothing of a refused list is used
    // Dereferenced only after the check above: a list that passed would have no error here.
    const EnergyListError& e = *list.error;
    QCOMPARE(e.kind, kind);
    QCOMPARE(e.line, line);
    QCOMPARE(e.column, column);
    QCOMPARE(e.offset, qsizetype(offset));
    QCOMPARE(e.token, token);
    QCOMPARE(text.mid(e.offset, e.length), token); // selects the token in the editor
    QCOMPARE(e.message(), message);
}

void TestEnergyList::decimalPointIgnoresLocale()
{
    // Holds the default locale in force now, to be put back after the call.
    const QLocale before;
    // In German the comma is the decimal mark and the point groups digits, so a parser that
    // followed the locale would read this text differently.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const EnergyList list = parseEnergyList(QStringLiteral("1.5,2"));
    // Put back before the checks, because a failing one returns and would leave later tests with
    // the German locale.
    QLocale::setDefault(before);
    QVERIFY(list.ok());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(list.energies, (QVector<double> { 1.5, 2 }));
}

void TestEnergyList::digitCommaRefused_data()
{
    QTest::addColumn<QString>("text");
    // Exactly one of energies and message is filled in each row, and the test picks its branch by
    // whether the message is empty.
    QTest::addColumn<QVector<double>>("energies"); // read when refusing; empty: refused
    QTest::addColumn<QString>("message"); // when refused
    QTest::addColumn<int>("offset"); // of the token refused

    QTest::newRow("decimal comma") << QStringLiteral("1,5") << QVector<double> {}
                                   << QStringLiteral("column 1: \"1,5\" is ambiguous: write \"1.5\" or \"1, 5\"") << 0;
    // Only the second token is at fault, at offset 3, yet the good 14 is not returned either.
    QTest::newRow("after a good energy") << QStringLiteral("14 2,25") << QVector<double> {}
                                         << QStringLiteral(
                                                "column 4: \"2,25\" is ambiguous: write \"2.25\" or \"2, 25\"")
                                         << 3;
    // The token is quoted as typed, but the two suggested spellings use ASCII characters.
    QTest::newRow("full-width comma") << QStringLiteral("１，５") << QVector<double> {}
                                      << QStringLiteral("column 1: \"１，５\" is ambiguous: write \"1.5\" or \"1, 5\"")
                                      << 0;
    // Turning this comma into a point would give "1.5.2", which is no number, so only the reading
    // as two energies is offered.
    QTest::newRow("no decimal reading") << QStringLiteral("1.5,2") << QVector<double> {}
                                        << QStringLiteral(
                                               "column 1: \"1.5,2\" is ambiguous: write \"1.5, 2\" for two energies")
                                        << 0;
    // A blank on either side of the comma settles that it separates, as this row and the next
    // show.
    QTest::newRow("blank after the comma") << QStringLiteral("1, 5") << QVector<double> { 1, 5 } << QString() << 0;
    QTest::newRow("blank before the comma") << QStringLiteral("1 ,5") << QVector<double> { 1, 5 } << QString() << 0;
    QTest::newRow("blanks only") << QStringLiteral("1 5") << QVector<double> { 1, 5 } << QString() << 0;
    // This comma is accepted between digits with no blank, unlike the ASCII and full-width ones.
    QTest::newRow("ideographic comma separates")
        << QStringLiteral("1、5") << QVector<double> { 1, 5 } << QString() << 0;
    // The character before the comma is a point, not a digit, so the comma is not taken as
    // ambiguous.
    QTest::newRow("comma after a point") << QStringLiteral("5.,6") << QVector<double> { 5, 6 } << QString() << 0;
}

void TestEnergyList::digitCommaRefused()
{
    QFETCH(QString, text);
    QFETCH(QVector<double>, energies);
    QFETCH(QString, message);
    QFETCH(int, offset);

    const EnergyList list = parseEnergyList(text, DigitComma::Refused);
    if (message.isEmpty()) {
        QVERIFY2(list.ok(), list.ok() ? "" : qPrintable(list.error->message()));
        QCOMPARE(list.energies, energies);
    } else {
        QVERIFY(!list.ok());
        QVERIFY(list.energies.isEmpty());
        QCOMPARE(list.error->kind, Kind::AmbiguousComma);
        QCOMPARE(list.error->message(), message);
        QCOMPARE(list.error->offset, qsizetype(offset));
        // Offset and length refer to the text as typed, so an editor can select the whole of
        // "2,25", comma included.
        QCOMPARE(text.mid(list.error->offset, list.error->length), list.error->token);
    }
    // The windows' reading is as before: the comma separates.
    if (!message.isEmpty())
        QVERIFY(parseEnergyList(text).ok());
}

FLUVANE_TEST_APPLESS_MAIN(TestEnergyList)
#include "tst_energylist.moc"
