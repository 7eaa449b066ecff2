// Text from files, file names and paths is shown as it is in every place of
// the main window: read as markup, "<img src=fifo>" would make the window read
// a FIFO that nobody writes and hang, and "<b>" would turn the text bold. Each
// place is shown a text that holds both, through the real window.
#include "fifowatchdog.h"
#include "mainwindow.h"
#include "modaldriver.h"
#include "resultactions.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

namespace {

// Relative image sources resolve against the working directory, which holds the FIFO.
const QString Field = QStringLiteral("<img src=fifo><b>x</b>");
// A file or folder name cannot hold "/".
const QString Name = QStringLiteral("<img src=fifo><b>x<i>");

enum class Place {
    PreviewToolTip, // the preview's tooltip quotes the field the read stopped at
    PreviewTitle, // the title below the lists and above the chart
    RefusalBox, // the warning for a table that does not read
    FileName, // the file list, the legend
    SaveFailureBox, // the warning for a failed save names the path
    ReplaceQuestion, // the question before an existing file is replaced
};

QLabel* visibleToolTip()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    }
    return nullptr;
}

}

Q_DECLARE_METATYPE(Place)

class TestPlainText : public QObject {
    Q_OBJECT

    static void clickRow(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        QVERIFY(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    // The tooltip a pointer resting on `label` shows, as shown.
    static QString toolTipOf(QWidget* label)
    {
        const QPoint at = label->rect().center();
        QHelpEvent event(QEvent::ToolTip, at, label->mapToGlobal(at));
        QCoreApplication::sendEvent(label, &event);
        const QLabel* tip = visibleToolTip();
        QString text = tip ? shownText(tip) : QStringLiteral("(no tooltip)");
        QToolTip::hideText();
        return text;
    }

private Q_SLOTS:
    void init() { QVERIFY(!QApplication::activeModalWidget()); }

    void outsideTextIsShownAsItIs_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("hostile");
        QTest::newRow("preview tooltip") << Place::PreviewToolTip << Field;
        QTest::newRow("title below the lists and above the chart") << Place::PreviewTitle << Field;
        QTest::newRow("warning for a refused table") << Place::RefusalBox << Field;
        QTest::newRow("file list and legend") << Place::FileName << Name;
        QTest::newRow("warning for a failed save") << Place::SaveFailureBox << Name;
        QTest::newRow("question before replacing") << Place::ReplaceQuestion << Name;
    }
    void outsideTextIsShownAsItIs()
    {
        QFETCH(Place, place);
        QFETCH(QString, hostile);
        Fixture::DataFolders folders;
        FifoWatchdog watchdog(folders.path(QStringLiteral("fifo")));
        QVERIFY(watchdog.made());
        const Fixture::Pairs pairs = Fixture::standardPairs();
        const bool badDensity = place == Place::PreviewToolTip || place == Place::RefusalBox;
        const QString title = place == Place::PreviewTitle ? Field : QStringLiteral("Muscle");
        const QString file = place == Place::FileName ? Name + QStringLiteral(".csv") : QStringLiteral("Muscle.csv");
        QVERIFY(folders.add(QStringLiteral("Data-A/") + file,
            Fixture::tableText(title, badDensity ? Field : QStringLiteral("1.05"), pairs)));

        ViewState state;
        Form1 form(state);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* actions = form.findChild<ResultActions*>();
        QVERIFY(actions);
        QStringList shown; // every text the place showed
        ModalDriver driver;
        QCOMPARE(form.File1->count(), 1);
        shown << form.File1->item(0)->text();
        clickRow(form.File1, 0);

        switch (place) {
        case Place::PreviewToolTip:
            shown << toolTipOf(form.Label7) << toolTipOf(form.Label8);
            break;
        case Place::PreviewTitle:
            driver.run([&] { QTest::mouseClick(form.Command1, Qt::LeftButton); });
            shown << form.Label7->text() << form.Label15->text();
            QCOMPARE(form.Label7->textFormat(), Qt::PlainText);
            QCOMPARE(form.Label15->textFormat(), Qt::PlainText);
            break;
        case Place::RefusalBox:
            driver.run([&] { QTest::mouseClick(form.Command1, Qt::LeftButton); });
            QCOMPARE(driver.boxes.size(), 1);
            shown << driver.boxes[0].text;
            break;
        case Place::FileName:
            driver.run([&] { QTest::mouseClick(form.Command1, Qt::LeftButton); });
            QCOMPARE(form.viewState().PlotCount, 1);
            shown << form.Label16->text();
            QCOMPARE(form.Label16->textFormat(), Qt::PlainText);
            break;
        case Place::SaveFailureBox:
            driver.typed = folders.path(Name + QStringLiteral("/chart.png")); // a folder that is not there
            driver.run([&] { actions->saveChartWithDialog({ ChartExporter::Format::Png, 1.0 }); });
            QCOMPARE(driver.boxes.size(), 1);
            shown << driver.boxes[0].text;
            break;
        case Place::ReplaceQuestion:
            QVERIFY(Fixture::writeFile(folders.path(Name + QStringLiteral(".png")), "older"));
            driver.typed = folders.path(Name + QStringLiteral(".png"));
            driver.answers = { QMessageBox::No };
            driver.run([&] { actions->saveChartWithDialog({ ChartExporter::Format::Png, 1.0 }); });
            QCOMPARE(driver.boxes.size(), 1);
            shown << driver.boxes[0].text;
            break;
        }

        QVERIFY2(!watchdog.fired(), "the window read the FIFO named in the text: it took the text as markup");
        for (const QString& text : shown) {
            if (text == form.File1->item(0)->text() && place != Place::FileName)
                continue; // the list names an ordinary file here
            QVERIFY2(text.contains(hostile), qPrintable(QStringLiteral("shown: \"%1\"").arg(text)));
        }
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// Message boxes, menus and tool windows throughout: the offscreen platform
// notes what it cannot do for each of them.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
FLUVANE_TEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
