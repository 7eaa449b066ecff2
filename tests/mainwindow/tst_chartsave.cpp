// Saving the chart where the save cannot complete: on a full disk every
// format says why in the system's words and leaves the old file byte for byte
// as it was, with nothing else behind.
#include "mainwindow.h"
#include "resultactions.h"
#include "smalltmpfs.h"
#include "tablefixture.h"

#include <QtTest>

// Drives the real main window by mouse to plot four tables, then asks its ResultActions to save
// the chart onto a full tmpfs. The data function supplies one row per format, plus a PNG at scale
// 2, and the test body runs once for each. Each run builds its own folders, window and disk, so no
// row depends on another.
class TestChartSave : public QObject {
    Q_OBJECT

    static void clickRow(QListWidget* list, int row)
    {
        // QVERIFY here returns from this helper only; the caller carries on after a failure.
        QListWidgetItem* item = list->item(row);
        QVERIFY(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    static QByteArray readAll(const QString& path)
    {
        // An unreadable file gives an empty array, which cannot equal the 3000 bytes of old
        // content compared below.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << int(ChartExporter::Format::Png) << 1.0 << "chart.png";
        QTest::newRow("png at twice the screen") << int(ChartExporter::Format::Png) << 2.0 << "chart@2x.png";
        QTest::newRow("svg") << int(ChartExporter::Format::Svg) << 1.0 << "chart.svg";
        QTest::newRow("pdf") << int(ChartExporter::Format::Pdf) << 1.0 << "chart.pdf";
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, format);
        QFETCH(double, scale);
        QFETCH(QString, name);
        Fixture::DataFolders folders;
        const Fixture::Pairs pairs = Fixture::standardPairs();
        for (const char* file : { "Muscle", "Lung", "Bone", "Skin" })
            QVERIFY(folders.add(QStringLiteral("Data-A/%1.csv").arg(QLatin1String(file)),
                Fixture::tableText(QLatin1String(file), QStringLiteral("1.05"), pairs)));
        ViewState state;
        Form1 form(state);
        for (int row = 0; row < 4; ++row) {
            clickRow(form.File1, row);
            QTest::mouseClick(form.Command1, Qt::LeftButton);
        }
        QCOMPARE(state.PlotCount, 4);
        auto* actions = form.findChild<ResultActions*>();
        QVERIFY(actions);

        QTemporaryDir out;
        QVERIFY(out.isValid());
        // Declared after the temporary folder, so it is unmounted before that folder is removed.
        SmallTmpfs disk(out.path());
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs needs root (the test command runs as root in CI)");
        const QString path = out.filePath(name);
        const QByteArray old = QByteArray("an older chart\n").repeated(200);
        // Written after the mount, which would otherwise hide it, and before the fill, which
        // leaves no room for it.
        QVERIFY(Fixture::writeFile(path, old));
        QVERIFY(disk.fill());

        QString error;
        QVERIFY(!actions->saveChart(path, { ChartExporter::Format(format), scale }, &error));
        QVERIFY2(error.contains(QStringLiteral("No space left on device")), qPrintable(error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(readAll(path), old);
        // Hidden and system entries are listed too, so a leftover temporary file with a dot name
        // would show up.
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList { name, QStringLiteral("filler") }));
    }
};

QTEST_MAIN(TestChartSave)
#include "tst_chartsave.moc"
