// Making a table from a composition, driven through the real window: the file
// lists' context menu opens the dialog, typing shows the fractions, accuracy
// and curve at once, Save writes the table into the substitutes' folder, lists
// and selects it so that OK plots it; refusals and failures leave the folder
// as it was, and an existing file is replaced only when the user says so; a
// FIFO or a socket in its place is not offered for replacing, and stays.
#include "compositiondialog.h"
#include "filenodes.h"
#include "mainwindow.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <functional>

// Lets SpecialKind serve as a test data column and be read back with QFETCH. The macro has to
// stand outside any namespace and ahead of its first use in a column.
Q_DECLARE_METATYPE(SpecialKind)

namespace {

// What a message box showed, copied out before it closed. The defaults, an empty text and NoIcon,
// mean that no box was seen.
struct Box {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
};

// Runs `action`, answering the modal box it opens with `answer`.
Box answerBox(const std::function<void()>& action, QMessageBox::StandardButton answer)
{
    // The lambda below writes into this local through a reference, so the action has to open its
    // box before it returns.
    Box seen;
    // Queued before the action starts, because the action blocks in the box's own event loop; the
    // timer fires inside that loop.
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Read before any button is pressed, since the click closes the box and lets the action go
        // on.
        seen = { box->text(), box->icon(), box->textFormat() };
        // button() is null when the box does not offer the wanted answer; rejecting it then ends
        // the box's loop, so the test fails on its checks instead of hanging.
        box->button(answer) ? box->button(answer)->click() : box->reject();
    });
    action();
    return seen;
}

// Hidden entries reveal leftover temporary files, and System brings in FIFOs, sockets and broken
// links. The fixed order by name lets two listings be compared as lists.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Returns an empty array when the file cannot be opened, so a startsWith check on a missing file
// fails as it should.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// Each test sets up its folders, then the state and the window, opens the dialog through
// openFromMenu and fills it with type(), which sends real key events. The checks then follow the
// result outwards: the dialog's labels and button first, the folder on disk next, and last the
// window's lists and labels. Tests that do not save close the dialog with reject(). Where save()
// is expected to open a message box, it is called through answerBox, since the box would otherwise
// block the test.
class TestCompositionDialog : public QObject {
    Q_OBJECT

    static CompositionDialog* openFromMenu(Form1& form)
    {
        // QVERIFY returns no value and cannot be used in a function that returns a pointer, so
        // each mismatch gives null and the callers verify the result.
        auto* actions = form.findChild<CompositionActions*>();
        if (!actions)
            return nullptr;
        // Owned here and destroyed on return; the actions taken from it are not used after that.
        std::unique_ptr<QMenu> menu = actions->createFileListMenu();
        const QList<QAction*> items = menu->actions();
        QStringList texts;
        for (const QAction* item : items)
            texts << item->text();
        // Both entries, their order and the shortcut of the last one are fixed here, so every test
        // that opens the dialog also checks the menu. A new entry has to be added to this list.
        if (texts != QStringList { QStringLiteral("組成から表を作成…"), QStringLiteral("表を開く…") }
            || items.last()->shortcut() != QKeySequence(QStringLiteral("Ctrl+O")))
            return nullptr;
        items.first()->trigger();
        QCoreApplication::processEvents(); // the entry opens the dialog queued, once the menu has closed
        // Searches the form's children, so this is null when the entry opened nothing.
        return form.findChild<CompositionDialog*>();
    }

    // Each field is cleared first, so the helper can be used on a dialog that already has text.
    // The keys arrive one by one and the dialog reacts to every intermediate text, leaving the
    // cursor at the end of the composition for tests that type on.
    static void type(
        CompositionDialog& dialog, const QString& title, const QString& density, const QString& composition)
    {
        dialog.titleEdit->clear();
        QTest::keyClicks(dialog.titleEdit, title);
        dialog.densityEdit->clear();
        QTest::keyClicks(dialog.densityEdit, density);
        dialog.compositionEdit->clear();
        QTest::keyClicks(dialog.compositionEdit, composition);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips all tests of the class, as without the elemental table no
        // fraction or curve could be computed.
        QString error;
        if (!ElementTable::embeddedShared(&error))
            QSKIP(qPrintable(QStringLiteral("this build has no elemental table: ") + error));
    }
    // A modal window left open by one test would swallow the input of the next, so each test and
    // data row starts by ruling that out.
    void init() { QVERIFY(!QApplication::activeModalWidget()); }

    void typeSaveListSelectPlot()
    {
        Fixture::DataFolders folders;
        // One table is there beforehand, so the list check after the save can tell an added entry
        // from a replaced one.
        QVERIFY(folders.add(QStringLiteral("Data-B/Air.csv"),
            Fixture::tableText(QStringLiteral("Air"), QStringLiteral("0.0012"), Fixture::standardPairs())));
        ViewState state;
        Form1 form(state);
        CompositionDialog* dialog = openFromMenu(form);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // With nothing typed there is nothing to save or draw, and the dialog must open in that
        // state.
        QVERIFY(!dialog->saveButton->isEnabled());
        QVERIFY(!dialog->preview->hasCurve());

        // Each keystroke updates what is shown.
        type(*dialog, QStringLiteral("Polycarbonate"), QStringLiteral("1.20"), QStringLiteral("C16H14O"));
        // C16H14O is already a complete formula with three elements; the 3 typed next changes the
        // fractions but not the number of rows.
        QCOMPARE(dialog->fractionsTable->rowCount(), 3);
        QTest::keyClicks(dialog->compositionEdit, QStringLiteral("3"));
        QCOMPARE(dialog->syntaxLabel->text(), QStringLiteral("化学式として読みます"));
        QCOMPARE(dialog->fractionsTable->item(0, 0)->text(), QStringLiteral("C"));
        // With atomic masses 12.011, 1.008 and 15.999, C16H14O3 weighs 192.176 + 14.112 + 47.997 =
        // 254.285. Carbon is 192.176 / 254.285 = 0.755750, and oxygen in the third row 47.997 /
        // 254.285 = 0.188753. The rows keep the order of the formula.
        QCOMPARE(dialog->fractionsTable->item(0, 1)->text(), QStringLiteral("0.755750"));
        QCOMPARE(dialog->fractionsTable->item(2, 1)->text(), QStringLiteral("0.188753"));
        QCOMPARE(dialog->accuracyTable->rowCount(), 5);
        QCOMPARE(dialog->accuracyTable->item(3, 1)->text(), QStringLiteral("0.28 %"));
        QVERIFY(dialog->warningsLabel->text().isEmpty());
        QVERIFY(dialog->preview->hasCurve());
        QVERIFY(dialog->problemsLabel->text().isEmpty());
        // Follows from the empty problems text above: the button is enabled only once title,
        // density and composition all pass.
        QVERIFY(dialog->saveButton->isEnabled());
        QVERIFY(dialog->targetLabel->text().endsWith(QStringLiteral("Polycarbonate.csv")));

        // The dialog deletes itself after a successful save, so the raw pointer must not be used
        // beyond the click. The QPointer turns null at that moment, and QTRY_VERIFY runs the event
        // loop until it does.
        QPointer<CompositionDialog> open(dialog);
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        QTRY_VERIFY(!open); // accepted and deleted

        const QByteArray written = contents(folders.path(QStringLiteral("Data-B/Polycarbonate.csv")));
        // The first line is the title with the mark for computed tables, the second the density,
        // with 1.20 written as 1.2, and the points follow. Lines end in CRLF.
        QVERIFY(written.startsWith("Polycarbonate (computed)\r\n1.2\r\n2.53E-08,"));
        // Two header lines and one line for each point, the last one ended by CRLF as well.
        QCOMPARE(written.count("\r\n"), 2 + TablePointCount);
        // Listed and selected, its preview shown, as a click would.
        QCOMPARE(form.File2->count(), 2);
        QCOMPARE(form.File2->selectedName(), QStringLiteral("Polycarbonate.csv"));
        // A table in the substitutes' folder is kept as a relative path with the platform's
        // separator; one in the user folder is kept with its full path, as the next test shows.
        QCOMPARE(form.SelectedPath, QStringLiteral("Data-B") + QDir::separator() + QStringLiteral("Polycarbonate.csv"));
        QCOMPARE(form.Label7->text(), QStringLiteral("Polycarbonate (computed)"));
        // The window shows three decimals, whatever the file holds: 1.2 there, 1.200 here.
        QCOMPARE(form.Label8->text(), QStringLiteral("1.200"));

        // Nothing was clicked in the list, so this plot works only if the save really selected the
        // new table.
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(state.PlotCount, 1);
        QCOMPARE(form.List1->count(), TablePointCount);
        // The name without the "(computed)" that Label7 shows.
        QCOMPARE(form.Label16->text(), QStringLiteral("Polycarbonate"));
        QCOMPARE(state.Curves.size(), 1);
        // The first energy in the file, 2.53E-08, read back through the normal loading path.
        QCOMPARE(state.Curves.first().energies.first(), 2.53e-8);
    }

    // Without a folder of substitutes to write, the table goes to the user
    // data folder, made for it, and is listed there (in italics) and selected;
    // "別の場所に保存…" writes anywhere.
    void savesInTheUserFolderOrElsewhere()
    {
        QTemporaryDir userData;
        // The variable has to be set before the form and the dialog work out the user folder. The
        // guard puts the earlier value back on every way out, including a failed check, and runs
        // after the form is gone because it is declared before it.
        const QByteArray before = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
        const auto restore = qScopeGuard([&before] { qputenv("XDG_DATA_HOME", before); });
        Fixture::DataFolders folders;
        // Removed before the form is built, so the dialog finds no substitutes' folder from the
        // start. A folder that vanishes under an open dialog is a different case, tested further
        // down.
        QVERIFY(QDir(folders.path(QStringLiteral("Data-B"))).removeRecursively());
        ViewState state;
        Form1 form(state);
        CompositionDialog* dialog = openFromMenu(form);
        QVERIFY(dialog);
        QCOMPARE(dialog->saveElsewhereButton->text(), QStringLiteral("別の場所に保存…"));
        type(*dialog, QStringLiteral("Polycarbonate"), QStringLiteral("1.20"), QStringLiteral("C16H14O3"));
        // The folder does not exist yet; the save is expected to create fluvane/Data-B under the
        // data home.
        const QString user = userData.filePath(QStringLiteral("fluvane/Data-B/Polycarbonate.csv"));
        // Only the end is compared, as the label may put words before the path.
        QVERIFY2(dialog->targetLabel->text().endsWith(user), qPrintable(dialog->targetLabel->text()));

        // Elsewhere: written, the dialog accepted, the lists left as they were.
        const QString elsewhere = userData.filePath(QStringLiteral("Mine.csv"));
        // The spy must be connected before the save emits the signal. saveAs takes the path
        // directly, so no file dialog opens here.
        QSignalSpy saved(dialog, &CompositionDialog::tableSaved);
        QVERIFY(dialog->saveAs(elsewhere));
        // value(0) gives an empty default when nothing was emitted, so a missing signal shows as a
        // failed comparison and not as an index out of range.
        QCOMPARE(saved.value(0).value(0).toString(), elsewhere);
        QVERIFY(contents(elsewhere).startsWith("Polycarbonate (computed)\r\n1.2\r\n"));
        // A table saved elsewhere lies outside the folders the window lists, so it is neither
        // added nor selected.
        QCOMPARE(form.File2->count(), 0);
        QVERIFY(form.SelectedPath.isEmpty());

        // The accepted dialog is finished, so the second save starts from the menu again and the
        // fields have to be filled anew.
        dialog = openFromMenu(form);
        QVERIFY(dialog);
        type(*dialog, QStringLiteral("Polycarbonate"), QStringLiteral("1.20"), QStringLiteral("C16H14O3"));
        QPointer<CompositionDialog> open(dialog);
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        QTRY_VERIFY(!open);
        QVERIFY(contents(user).startsWith("Polycarbonate (computed)\r\n1.2\r\n"));
        QCOMPARE(form.File2->count(), 1);
        QCOMPARE(form.File2->selectedName(), QStringLiteral("Polycarbonate.csv"));
        QVERIFY(form.File2->item(0)->font().italic());
        // The full path this time, since the table lies outside the data folders.
        QCOMPARE(form.SelectedPath, user);
        QCOMPARE(form.Label7->text(), QStringLiteral("Polycarbonate (computed)"));
        QVERIFY2(form.Label7->toolTip().contains(user), qPrintable(form.Label7->toolTip()));
    }

    void fractionsAndWarnings()
    {
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        CompositionDialog* dialog = openFromMenu(form);
        QVERIFY(dialog);
        type(*dialog, QStringLiteral("PTFE-ish"), QStringLiteral("2.2"), QStringLiteral("C 0.24"));
        // Return goes through the editor as a key press, so this also checks that a line break
        // separates entries just as a comma does.
        QTest::keyClick(dialog->compositionEdit, Qt::Key_Return);
        QTest::keyClicks(dialog->compositionEdit, QStringLiteral("F 0.76"));
        QCOMPARE(dialog->compositionEdit->toPlainText(), QStringLiteral("C 0.24\nF 0.76"));
        // A symbol followed by a space and a decimal number is read as a mass fraction, not as a
        // formula; 0.24 + 0.76 = 1, so the sum is accepted.
        QCOMPARE(dialog->syntaxLabel->text(), QStringLiteral("質量分率として読みます"));
        QCOMPARE(dialog->fractionsTable->rowCount(), 2);
        // Fluorine is not determined by the data: every band warns, naming it;
        // bands whose 1 sd exceeds 10 % say so too, and the last line gives the
        // title of the rough table.
        QStringList warnings = dialog->warningsLabel->text().split(QLatin1Char('\n'));
        // takeLast also removes the line about the title, leaving only the warnings that the loop
        // below expects to start alike.
        QCOMPARE(
            warnings.takeLast(), QStringLiteral("粗い表です。タイトルは「PTFE-ish (computed, rough)」になります。"));
        int naming = 0;
        for (const QString& line : warnings) {
            QVERIFY2(line.startsWith(QStringLiteral("注意 ")), qPrintable(line));
            // The spaces around F keep the letter from being found inside a longer word such as
            // PTFE.
            naming += line.contains(QStringLiteral(" F ")) ? 1 : 0;
        }
        // One for each of the five bands. Lines that do not name F pass the loop but are not
        // counted.
        QCOMPARE(naming, 5);
        QVERIFY(dialog->saveButton->isEnabled()); // a warning does not refuse
        dialog->reject();
    }

    void refusalsLeaveTheFolderUnchanged_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("density");
        QTest::addColumn<QString>("composition");
        // Compared as a part of the problems text, so a row may give just the beginning or the
        // middle of a message.
        QTest::addColumn<QString>("shown"); // in the dialog's problems
        QTest::newRow("no title") << ""
                                  << "1"
                                  << "H2O"
                                  << "タイトルを入力して下さい。";
        QTest::newRow("title of dots") << ".."
                                       << "1"
                                       << "H2O"
                                       << "タイトル: タイトル「..」からはファイル名が作れません";
        QTest::newRow("no density") << "W"
                                    << ""
                                    << "H2O"
                                    << "密度を入力して下さい。";
        QTest::newRow("decimal comma") << "W"
                                       << "1,0"
                                       << "H2O"
                                       << "密度: 「1,0」は数ではありません (1.05 のように「.」で書いて下さい)";
        QTest::newRow("zero density") << "W"
                                      << "0"
                                      << "H2O"
                                      << "密度: 密度 (g/cm³) は正の有限な数でなければなりません。0 ではいけません";
        QTest::newRow("no composition") << "W"
                                        << "1"
                                        << ""
                                        << "組成を入力して下さい。";
        // Positions count from 1: H, 2, Q puts the unknown symbol at the third character.
        QTest::newRow("unknown element") << "W"
                                         << "1"
                                         << "H2Qq"
                                         << "組成, 3 文字目:";
        // The position is that of the opening parenthesis, the fifth character after C, a, 1 and
        // 0, not the end of the text where the closing one is missed.
        QTest::newRow("unclosed group") << "W"
                                        << "1"
                                        << "Ca10(PO4"
                                        << "組成, 5 文字目: 「(」が閉じていません";
        QTest::newRow("element without a factor") << "W"
                                                  << "1"
                                                  << "UO2"
                                                  << "組成, 1 文字目: U の元素のカーマファクターがありません";
        // The shipped tables leave some elemental factors at zero.
        QTest::newRow("element whose factor is zero")
            << "W"
            << "1"
            << "S"
            << "組成: 元素の表では S の 1 点 (2.00E-03 MeV) でカーマファクターが 0 "
               "のため、計算したカーマファクターがそこで正になりません。";
        // Both elements must be named in one message, each with its own point, and not just the
        // first one found.
        QTest::newRow("two elements whose factors are zero")
            << "W"
            << "1"
            << "NaMg"
            << "Na の 1 点 (3.60E-07 MeV)、Mg の 1 点 (3.60E-07 MeV) で";
        // 0.5 + 0.4 = 0.9 is 0.1 away from 1, far beyond the tolerance of 0.005.
        QTest::newRow("fractions short of 1") << "W"
                                              << "1"
                                              << "H 0.5, O 0.4"
                                              << "組成: 分率の和が 1 (許容 0.005) でなく 0.9 です";
        // The second H is the eighth character, after "H 0.5, ", which is seven long; the message
        // also points back to the first.
        QTest::newRow("element twice") << "W"
                                       << "1"
                                       << "H 0.5, H 0.5"
                                       << "組成, 8 文字目: H が 2 度あります (最初は 1 文字目)";
        // Typed markup must not be rendered. The composition is wrong on purpose, so that there is
        // a problem to show and the label's format can be checked along with it.
        QTest::newRow("markup in the title") << "<b>x</b>"
                                             << "1"
                                             << "Qq"
                                             << "組成, 1 文字目:";
    }

    void refusalsLeaveTheFolderUnchanged()
    {
        QFETCH(QString, title);
        QFETCH(QString, density);
        QFETCH(QString, composition);
        QFETCH(QString, shown);
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        // Taken before the dialog opens, so that anything the dialog or the refused save leaves
        // behind shows up as a difference.
        const QStringList before = entries(folders.path(QStringLiteral("Data-B")));
        CompositionDialog* dialog = openFromMenu(form);
        QVERIFY(dialog);
        type(*dialog, title, density, composition);
        QVERIFY2(dialog->problemsLabel->text().contains(shown), qPrintable(dialog->problemsLabel->text()));
        QCOMPARE(dialog->problemsLabel->textFormat(), Qt::PlainText);
        QVERIFY(!dialog->saveButton->isEnabled());
        // Called past the disabled button, because save() has to refuse by itself. No answerBox is
        // set up, so it must do so without opening a box, which would block here.
        QVERIFY(!dialog->save());
        QVERIFY(dialog->isVisible());
        QCOMPARE(entries(folders.path(QStringLiteral("Data-B"))), before);
        QCOMPARE(form.File2->count(), 0);
        dialog->reject();
    }

    // Every refusal the parsers and checks give reads in Japanese: no English
    // word (three lower-case letters or more) is left in the problems.
    void problemsReadInOneLanguage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("density");
        QTest::addColumn<QString>("composition");
        // Builds the strings with fromUtf8 so that the rows below can stay short literals.
        const auto row = [](const char* tag, const char* title, const char* density, const char* composition) {
            QTest::newRow(tag) << QString::fromUtf8(title) << QString::fromUtf8(density)
                               << QString::fromUtf8(composition);
        };
        row("title of dots", "..", "1", "H2O");
        row("density not a number", "W", "1,0", "H2O");
        row("negative density", "W", "-1", "H2O");
        row("count of zero", "W", "1", "H0");
        row("count starting with zero", "W", "1", "H02");
        // Eleven digits, more than a 32-bit integer can hold.
        row("count too large", "W", "1", "H99999999999");
        row("unknown symbol", "W", "1", "Xx");
        row("stray closing parenthesis", "W", "1", "H)");
        row("empty parentheses", "W", "1", "H()");
        row("count first", "W", "1", "2H");
        row("small letter", "W", "1", "h2o");
        row("stray character", "W", "1", "H2O$");
        row("unclosed parenthesis", "W", "1", "(H");
        row("no factor", "W", "1", "UO2");
        row("empty entry", "W", "1", "H 0.5,, O 0.5");
        row("number first", "W", "1", "0.5 H");
        // The comma also separates entries, so "H 0,5, O 0,5" cannot be read as two fractions and
        // needs a message of its own.
        row("decimal comma", "W", "1", "H 0,5, O 0,5");
        row("listed twice", "W", "1", "H 0.5, H 0.5");
        row("no fraction", "W", "1", "H, O 1");
        row("fraction not a number", "W", "1", "H x, O 1");
        row("negative fraction", "W", "1", "H -0.5, O 1.5");
        // 1e999 is beyond the largest double, about 1.8e308.
        row("fraction out of range", "W", "1", "H 1e999, O 1");
        row("unknown symbol, small letters", "W", "1", "h 0.5, O 0.5");
        row("sum short of 1", "W", "1", "H 0.5, O 0.4");
        // 11.2 + 88.8 = 100: the values add up as percentages but not as fractions of 1.
        row("percentages", "W", "1", "H 11.2, O 88.8");
        // Both numbers are valid by themselves, but the sum is 0 and leaves nothing to normalise
        // by.
        row("no mass", "W", "1", "H 0, O 0");
    }

    void problemsReadInOneLanguage()
    {
        QFETCH(QString, title);
        QFETCH(QString, density);
        QFETCH(QString, composition);
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        CompositionDialog* dialog = openFromMenu(form);
        QVERIFY(dialog);
        type(*dialog, title, density, composition);
        const QString problems = dialog->problemsLabel->text();
        // Without this the search for English words would pass on an empty text and prove nothing.
        QVERIFY2(!problems.isEmpty(), "no problem shown");
        // Three letters in a row are the threshold so that element symbols such as Qq and units
        // such as cm or MeV do not count as words. Static, so the pattern is compiled once for all
        // rows.
        static const QRegularExpression english(QStringLiteral("[a-z]{3,}"));
        QVERIFY2(!english.match(problems).hasMatch(), qPrintable(problems));
        dialog->reject();
    }

    void errorPositionIsMarked()
    {
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        CompositionDialog* dialog = openFromMenu(form);
        QVERIFY(dialog);
        type(*dialog, QStringLiteral("W"), QStringLiteral("1"), QStringLiteral("H2Qq"));
        const QList<QTextEdit::ExtraSelection> marks = dialog->compositionEdit->extraSelections();
        QCOMPARE(marks.size(), 1);
        // Only the character at the reported position is marked, the third one of H2Qq, not the
        // whole unknown symbol.
        QCOMPARE(marks.first().cursor.selectedText(), QStringLiteral("Q"));
        // The cursor is still at the end, so the two keys remove q and then Q. What is left, H2,
        // is valid, and the mark has to go with the error.
        QTest::keyClick(dialog->compositionEdit, Qt::Key_Backspace);
        QTest::keyClick(dialog->compositionEdit, Qt::Key_Backspace);
        QVERIFY(dialog->compositionEdit->extraSelections().isEmpty());
        dialog->reject();
    }

    void existingFileIsReplacedOnlyWhenAsked()
    {
        Fixture::DataFolders folders;
        // The title inside differs from the file name, so the old and new contents cannot be
        // confused, and the conflict is seen to come from the name Water.csv alone.
        const QByteArray old
            = Fixture::tableText(QStringLiteral("Old water"), QStringLiteral("1"), Fixture::standardPairs());
        QVERIFY(folders.add(QStringLiteral("Data-B/Water.csv"), old));
        const QString path = folders.path(QStringLiteral("Data-B/Water.csv"));
        ViewState state;
        Form1 form(state);
        CompositionDialog* dialog = openFromMenu(form);
        QVERIFY(dialog);
        type(*dialog, QStringLiteral("Water"), QStringLiteral("1.0"), QStringLiteral("H2O"));

        // Starts as true so that the false checked below can only come from save().
        bool saved = true;
        const Box asked = answerBox([&] { saved = dialog->save(); }, QMessageBox::No);
        QCOMPARE(asked.icon, QMessageBox::Question);
        // The box shows a path, which must appear literally even if it contains characters that
        // look like markup.
        QCOMPARE(asked.format, Qt::PlainText);
        QVERIFY2(
            asked.text.contains(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())), qPrintable(asked.text));
        QVERIFY(asked.text.contains(QStringLiteral("既にあります")));
        QVERIFY(!saved);
        QCOMPARE(contents(path), old);
        QVERIFY(dialog->isVisible());
        // Declining must not leave a temporary file beside the old table.
        QCOMPARE(entries(folders.path(QStringLiteral("Data-B"))), QStringList { QStringLiteral("Water.csv") });

        // The same dialog is used again: after No it keeps its text, and the user can change their
        // mind.
        QPointer<CompositionDialog> open(dialog);
        // Now saved is false from the first attempt, so the check for true tests this call. The
        // box was examined above and its copy is not needed.
        answerBox([&] { saved = dialog->save(); }, QMessageBox::Yes);
        QVERIFY(saved);
        QVERIFY(contents(path).startsWith("Water (computed)\r\n"));
        QCOMPARE(form.File2->selectedName(), QStringLiteral("Water.csv"));
        QCOMPARE(form.Label7->text(), QStringLiteral("Water (computed)"));
        QTRY_VERIFY(!open);
    }

    void specialFileIsNeverOfferedForReplacing_data()
    {
        QTest::addColumn<SpecialKind>("kind");
        QTest::addColumn<QString>("reason");
        // An ordinary blocking open for writing would wait for a reader that never comes, so this
        // row also shows that the save does not hang.
        QTest::newRow("FIFO without a reader")
            << SpecialKind::Fifo << QStringLiteral("ファイルを開けませんでした: 読み手のいない名前付きパイプです");
        QTest::newRow("socket") << SpecialKind::Socket << QStringLiteral("ファイルを開けませんでした: ソケットです。");
    }
    void specialFileIsNeverOfferedForReplacing()
    {
        QFETCH(SpecialKind, kind);
        QFETCH(QString, reason);
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        CompositionDialog* dialog = openFromMenu(form);
        QVERIFY(dialog);
        type(*dialog, QStringLiteral("Water"), QStringLiteral("1"), QStringLiteral("H2O"));
        const QString path = folders.path(QStringLiteral("Data-B/Water.csv"));
        // Made only after the text is typed, so the obstacle is met by the save itself and not by
        // the opening of the dialog.
        QVERIFY(makeSpecialFile(path, kind));
        const QString before = entryKind(path);

        bool saved = true;
        // A refusal is a warning with an OK button. The icon check below tells it from the
        // question about replacing, which would offer to destroy the FIFO or socket.
        const Box failed = answerBox([&] { saved = dialog->save(); }, QMessageBox::Ok);
        QVERIFY(!saved);
        QCOMPARE(failed.icon, QMessageBox::Warning);
        QVERIFY2(failed.text.contains(QStringLiteral("保存できません")) && failed.text.contains(reason),
            qPrintable(failed.text));
        // The entry must still be of the same kind: a save that renames a finished file into place
        // would have turned it into a regular file.
        QCOMPARE(entryKind(path), before);
        QCOMPARE(entries(folders.path(QStringLiteral("Data-B"))), QStringList { QStringLiteral("Water.csv") });
        QVERIFY(dialog->isVisible());
        dialog->reject();
    }

    void writeFailureSaysWhyAndLeavesNothing()
    {
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        CompositionDialog* dialog = openFromMenu(form);
        QVERIFY(dialog);
        type(*dialog, QStringLiteral("Water"), QStringLiteral("1"), QStringLiteral("H2O"));
        // The substitutes' folder goes away under the open dialog.
        QVERIFY(QDir(folders.path(QStringLiteral("Data-B"))).removeRecursively());
        bool saved = true;
        const Box failed = answerBox([&] { saved = dialog->save(); }, QMessageBox::Ok);
        QVERIFY(!saved);
        QCOMPARE(failed.icon, QMessageBox::Warning);
        QCOMPARE(failed.format, Qt::PlainText);
        QVERIFY2(
            failed.text.contains(QStringLiteral("保存できません")) && failed.text.contains(QStringLiteral("Water.csv")),
            qPrintable(failed.text));
        // What failed in the interface language, then the system's own text.
        QVERIFY2(failed.text.contains(QStringLiteral("\nファイルを開けませんでした: No such file or directory")),
            qPrintable(failed.text));
        // The English wording used inside the program must not reach the user; only the system's
        // own text stays as it is.
        QVERIFY2(!failed.text.contains(QStringLiteral("cannot save")), qPrintable(failed.text));
        // The save reports the failure and does not create the folder again.
        QVERIFY(!QFileInfo::exists(folders.path(QStringLiteral("Data-B"))));
        QVERIFY(dialog->isVisible());
        dialog->reject();
    }

    void rightClickOpensTheMenuAndSelectsNothing()
    {
        Fixture::DataFolders folders;
        QVERIFY(folders.add(QStringLiteral("Data-A/Lung.csv"),
            Fixture::tableText(QStringLiteral("Lung"), QStringLiteral("0.26"), Fixture::standardPairs())));
        ViewState state;
        Form1 form(state);
        // The list needs its real geometry before a row's position can be turned into screen
        // coordinates, so the form is shown and the test waits for it.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint onLung = form.File1->visualItemRect(form.File1->item(0)).center();
        // QTest sends only the press and release. The context menu request, which the window
        // system adds for a real click, is sent by hand below with the same position.
        QTest::mouseClick(form.File1->viewport(), Qt::RightButton, {}, onLung);
        QContextMenuEvent request(QContextMenuEvent::Mouse, onLung, form.File1->viewport()->mapToGlobal(onLung));
        QCoreApplication::sendEvent(form.File1->viewport(), &request);
        // Waits, running the event loop, so the menu may also open a little later than the
        // request.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("組成から表を作成…"));
        menu->close();
        // -1 means no row: the right click opened the menu without selecting the table under the
        // pointer, and no path was taken over.
        QCOMPARE(form.File1->selectedIndex(), -1);
        QCOMPARE(form.SelectedPath, QString());
    }
};

// Message boxes, menus and tool windows throughout: the offscreen platform
// notes what it cannot do for each of them.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
// The moc output included below needs the complete class, so it stays at the end of the file.
FLUVANE_TEST_MAIN(TestCompositionDialog)
#include "tst_compositiondialog.moc"
