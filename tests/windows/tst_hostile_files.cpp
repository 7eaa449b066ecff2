// Hostile files and folders, each taken through the real handlers: a click in
// the file list, then OK. A file the format allows is read exactly; anything
// else is refused with a warning that names the file and what is wrong where,
// and leaves the tables, the plot count, the data list, the title, the legend
// and the chart as they were. No entry may crash the window or block it, and
// none may be read further than the 235 fields a table needs.
#include "bytesread.h"
#include "fifowatchdog.h"
#include "mainwindow.h"
#include "patternnumber.h"
#include "platformnotes.h"
#include "tablefixture.h"
#include "testmain.h"

#include <QMessageBox>
#include <QRandomGenerator>
#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(Fixture::Pairs)

namespace {

enum class Entry {
    File,
    DeletedAfterListing, // listed when the window loads, gone before the click
    DeletedAfterClick, // previewed, gone before OK
    Directory,
    Fifo, // nobody ever opens its writing end
    LinkToZero,
    LinkToUrandom,
    DanglingLink,
};

enum class Outcome {
    Plots,
    Refused,
    NotListed, // the list leaves it out; OK on its path, as if chosen anyway, is refused
};

// Far below the 200 MB files, far above the few kilobytes a table needs.
constexpr qint64 MaxBytesRead = 256LL * 1024;
constexpr qint64 HugeSize = 200LL * 1024 * 1024;

// Ample for the window to list the folders and refuse a FIFO: a hang guard only.
constexpr int FifoPatienceMs = 3000;

const QString Error = QStringLiteral("エラー");
const QString Title = QStringLiteral("Hostile");
const QString Name = QStringLiteral("x.csv");

// The table plotted before the hostile one, so that a refused OK has something to keep.
const Fixture::Pairs Muscle = Fixture::standardPairs(1.0e-17, 3.5);

// A table that differs from Muscle in every energy and every kerma factor.
Fixture::Pairs hostilePairs()
{
    Fixture::Pairs p = Fixture::standardPairs(2.0e-14, -1.5);
    for (double& e : p.energy)
        e = QString::number(e * 1.1, 'E', 2).toDouble();
    return p;
}

QList<QByteArray> fieldsOf(const Fixture::Pairs& p, const QByteArray& density = "1.05")
{
    QList<QByteArray> fields { density };
    for (size_t i = 0; i < p.energy.size(); ++i)
        fields << QByteArray::number(p.energy[i], 'E', 2) << QByteArray::number(p.kerma[i], 'E', 2);
    return fields;
}

// The title line, the density on line 2, then one pair a line, the line ends
// taken in turn from `lineEnds`. Only the first `count` fields are written
// (all when -1); the last one written is followed by its separator only when
// `closed`.
QByteArray layout(const QByteArray& title, const QList<QByteArray>& fields,
    const QList<QByteArray>& lineEnds = { "\r\n" }, int count = -1, bool closed = true)
{
    int line = 0;
    auto lineEnd = [&] { return lineEnds[line++ % lineEnds.size()]; };
    QByteArray text = title + lineEnd();
    const int n = count < 0 ? int(fields.size()) : count;
    for (int i = 0; i < n; ++i) {
        const int field = i + 1;
        text += fields[i];
        if (field == n && !closed)
            break;
        text += field % 2 == 0 ? QByteArray(",") : lineEnd();
    }
    return text;
}

QByteArray hostileTable(const QList<QByteArray>& fields) { return layout(Title.toUtf8(), fields); }

// `count` bytes of noise that hold no line end, so that all of it is one line.
QByteArray noiseWithoutLineEnds(int count)
{
    QRandomGenerator random(44);
    QByteArray bytes(count, '\0');
    for (char& c : bytes) {
        c = char(random.bounded(256));
        if (c == '\r' || c == '\n')
            c = '.';
    }
    return bytes;
}

bool makeEntry(
    const Fixture::DataFolders& folders, Entry entry, const QString& name, const QByteArray& content, qint64 size)
{
    const QString path = folders.path(QStringLiteral("Data-B/") + name);
    switch (entry) {
    case Entry::File:
    case Entry::DeletedAfterListing:
    case Entry::DeletedAfterClick:
        // A larger size leaves a hole after the content: a sparse file, read back as NUL bytes.
        return Fixture::writeFile(path, content) && (size == 0 || QFile::resize(path, size));
    case Entry::Directory:
        return QDir().mkdir(path);
    case Entry::Fifo:
        return false; // made by the test itself, as a FifoWatchdog that releases a waiting reader
    case Entry::LinkToZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Entry::LinkToUrandom:
        return QFile::link(QStringLiteral("/dev/urandom"), path);
    case Entry::DanglingLink:
        return QFile::link(folders.path(QStringLiteral("nowhere.csv")), path);
    }
    return false;
}

QStringList listedNames(const FileList* list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

struct Box {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Presses OK; a modal box that it opens is read and closed. None: no box.
std::optional<Box> pressOk(Form1& form)
{
    std::optional<Box> seen;
    QTimer closer; // ticks only inside the box's own event loop
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = Box { box->windowTitle(), box->text(), box->icon() };
        box->accept();
    });
    closer.start();
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    return seen;
}

// What a refused file must leave as it was.
struct Snapshot {
    Table energies, kermas;
    int plotCount = 0;
    QStringList rows;
    QString title;
    quint32 titleColour = 0;
    QStringList legend;
    QImage chart;
    bool redrawEnabled = false;

    static Snapshot of(Form1& form)
    {
        Snapshot s;
        s.energies = form.viewState().EnergyTable;
        s.kermas = form.viewState().KermaTable;
        s.plotCount = form.viewState().PlotCount;
        for (int row = 0; row < form.List1->count(); ++row)
            s.rows << form.List1->item(row)->text();
        s.title = form.Label15->text();
        s.titleColour = form.Label15->textColor();
        for (const CaptionLabel* slot : { form.Label16, form.Label17, form.Label18, form.Label19 })
            s.legend << slot->text();
        s.chart = form.Picture1->canvas().image();
        s.redrawEnabled = form.Command4->isEnabled();
        return s;
    }
};

void compareUnchanged(const Snapshot& now, const Snapshot& before)
{
    QVERIFY(now.energies == before.energies);
    QVERIFY(now.kermas == before.kermas);
    QCOMPARE(now.plotCount, before.plotCount);
    QCOMPARE(now.rows, before.rows);
    QCOMPARE(now.title, before.title);
    QCOMPARE(now.titleColour, before.titleColour);
    QCOMPARE(now.legend, before.legend);
    QVERIFY(now.chart == before.chart);
    QCOMPARE(now.redrawEnabled, before.redrawEnabled);
}

}

class TestHostileFiles : public QObject {
    Q_OBJECT

private:
    // Rows of the table, by outcome.
    static void plots(const char* tag, const QByteArray& content, const QString& title,
        const Fixture::Pairs& expected = hostilePairs(), const QString& name = Name, qint64 size = 0,
        const QString& density = QStringLiteral("1.050"))
    {
        QTest::newRow(tag) << name << int(Entry::File) << content << size << int(Outcome::Plots) << title << density
                           << QStringList() << expected;
    }
    static void refused(const char* tag, const QByteArray& content, const QString& title, const QString& density,
        const QStringList& said, Entry entry = Entry::File, const QString& name = Name, qint64 size = 0)
    {
        QTest::newRow(tag) << name << int(entry) << content << size << int(Outcome::Refused) << title << density << said
                           << Fixture::Pairs();
    }
    static void notListed(const char* tag, Entry entry, const QStringList& said)
    {
        QTest::newRow(tag) << Name << int(entry) << QByteArray() << qint64(0) << int(Outcome::NotListed) << QString()
                           << QString() << said << Fixture::Pairs();
    }

private Q_SLOTS:
    void init() { QVERIFY(!QApplication::activeModalWidget()); }

    void hostileEntryIsReadExactlyOrRefused_data()
    {
        QTest::addColumn<QString>("name"); // of the entry in Data-B
        QTest::addColumn<int>("entry");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("size"); // 0: as long as its content
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("title"); // Label7 after the click
        QTest::addColumn<QString>("density"); // Label8 after the click
        QTest::addColumn<QStringList>("said"); // in the warning, beside the file name
        QTest::addColumn<Fixture::Pairs>("expected"); // the tables after a plot

        const Fixture::Pairs pairs = hostilePairs();
        const QList<QByteArray> fields = fieldsOf(pairs);
        const QByteArray table = hostileTable(fields);

        // Titles and their line ends.
        refused("empty file", QByteArray(), QString(), Error, { QStringLiteral("空です") });
        refused("a title and nothing else", "Hostile\r\n", Title, Error,
            { QStringLiteral("タイトル行 の後で終わっています") });
        refused("a title without a line end", "Hostile", Title, Error,
            { QStringLiteral("タイトル行 の後で終わっています") });
        refused("1 MB title line", layout(QByteArray(qsizetype(1024) * 1024, 'T'), fields), QString(), Error,
            { QStringLiteral("1 行目"), QStringLiteral("タイトル行が 4096 バイトより長く") });
        plots("CR-only line ends", layout(Title.toUtf8(), fields, { "\r" }), Title);
        plots("LF-only line ends", layout(Title.toUtf8(), fields, { "\n" }), Title);
        plots("mixed line ends", layout(Title.toUtf8(), fields, { "\r\n", "\n", "\r" }), Title);
        plots("UTF-8 byte-order mark", layout("\xEF\xBB\xBFHostile", fields), Title);
        plots("Shift-JIS title", layout("\x8B\xD8\x93\xF7 (adult)", fields), QStringLiteral("筋肉 (adult)"));
        plots("invalid UTF-8 title", layout("Bad \xFF\xFE title", fields), QStringLiteral("Bad \uFFFD\uFFFD title"));

        // Bytes that are no text.
        plots("NUL byte in the title", layout(QByteArray("Nul\0title", 9), fields),
            QStringLiteral("Nul") + QChar(0) + QStringLiteral("title"));
        refused("NUL bytes in a field", hostileTable(fieldsOf(pairs, QByteArray("1.0\0\0", 5))), Title, Error,
            { QStringLiteral("フィールド 1"), QStringLiteral("数ではありません"), QStringLiteral("\\x00") });
        QByteArray garbage;
        for (int i = 0; i < 1024; ++i)
            garbage += char(i % 256);
        refused("binary garbage", garbage, QString::fromLatin1(garbage.left(10)), Error,
            { QStringLiteral("フィールド 1"), QStringLiteral("数ではありません") });

        // Files that end too early.
        QList<QByteArray> cut = fields;
        cut[100] = cut[100].left(5); // "1.23E" of "1.23E-16"
        refused("truncated in the exponent of field 101", layout(Title.toUtf8(), cut, { "\r\n" }, 101, false), Title,
            QStringLiteral("1.050"), { QStringLiteral("フィールド 101"), QStringLiteral("数ではありません") });
        cut[100] = fields[100].left(3); // "1.2": a number, but not the whole one
        refused("truncated in the mantissa of field 101", layout(Title.toUtf8(), cut, { "\r\n" }, 101, false), Title,
            QStringLiteral("1.050"),
            { QStringLiteral("フィールド 101 (50 組目のカーマファクター) の後で終わっています"),
                QStringLiteral("235 個のフィールド") });
        refused("truncated after field 100", layout(Title.toUtf8(), fields, { "\r\n" }, 100, false), Title,
            QStringLiteral("1.050"), { QStringLiteral("フィールド 100 (50 組目のエネルギー) の後で終わっています") });
        refused("truncated after field 234 and its comma", layout(Title.toUtf8(), fields, { "\r\n" }, 234, true), Title,
            QStringLiteral("1.050"), { QStringLiteral("フィールド 234 (117 組目のエネルギー) の後で終わっています") });

        // Quotes that never close.
        QList<QByteArray> quoted = fields;
        quoted[0] = "\"1.05";
        refused("density quote never closes", hostileTable(quoted), Title, Error, { QStringLiteral("フィールド 1") });
        quoted = fields;
        quoted[234] = '"' + quoted[234];
        refused("last field's quote never closes", hostileTable(quoted), Title, QStringLiteral("1.050"),
            { QStringLiteral("フィールド 235"), QStringLiteral("引用符が閉じていません") });

        // Fields that are no positive decimal number, as the density and as the kerma factor of pair 10.
        struct FieldCase {
            const char* text;
            const char* shownAsDensity; // Label8
            const char* problem; // "" where the field is valid
        };
        const FieldCase fieldCases[] = {
            { "nan", "エラー", "数ではありません" },
            { "inf", "エラー", "数ではありません" },
            { "1e999", "エラー", "範囲外です" },
            { "1e-400", "0.000", "正ではありません" },
            { "-0", "0.000", "正ではありません" },
            { "0", "0.000", "正ではありません" },
            { "-1.5", "-1.500", "正ではありません" },
            { "0x10", "エラー", "数ではありません" },
            { "1. 05", "エラー", "数ではありません" },
            { "+1.05", "1.050", "" },
            { "１．０５", "エラー", "数ではありません" },
        };
        for (const FieldCase& c : fieldCases) {
            const QString text = QString::fromUtf8(c.text);
            const QString problem = QString::fromUtf8(c.problem);
            QList<QByteArray> asDensity = fields;
            asDensity[0] = c.text;
            QList<QByteArray> asKerma = fields;
            asKerma[20] = c.text;
            const QByteArray densityTag = QByteArrayLiteral("density \"") + c.text + '"';
            const QByteArray kermaTag = QByteArrayLiteral("kerma factor \"") + c.text + '"';
            if (problem.isEmpty()) {
                plots(densityTag.constData(), hostileTable(asDensity), Title);
                Fixture::Pairs withKerma = pairs;
                withKerma.kerma[9] = 1.05;
                plots(kermaTag.constData(), hostileTable(asKerma), Title, withKerma);
                continue;
            }
            refused(densityTag.constData(), hostileTable(asDensity), Title, QString::fromUtf8(c.shownAsDensity),
                { QStringLiteral("フィールド 1 (密度)"), problem, text });
            refused(kermaTag.constData(), hostileTable(asKerma), Title, QStringLiteral("1.050"),
                { QStringLiteral("12 行目"), QStringLiteral("フィールド 21 (10 組目のカーマファクター)"), problem,
                    text });
        }

        // Files far larger than a table.
        plots("200 MB file whose first 235 fields are valid", table, Title, pairs, Name, HugeSize);
        refused("200 MB of junk", noiseWithoutLineEnds(64 * 1024), QString(), Error, { QStringLiteral("タイトル行が") },
            Entry::File, Name, HugeSize);

        // Entries that are no regular file.
        notListed("directory named x.csv", Entry::Directory, { QStringLiteral("(フォルダです)") });
        notListed("FIFO named x.csv", Entry::Fifo, { QStringLiteral("(名前付きパイプです)") });
        notListed("dangling link named x.csv", Entry::DanglingLink, { QStringLiteral("開けません: ") });
        refused("link named x.csv to /dev/zero", QByteArray(), QString(), Error, { QStringLiteral("(デバイスです)") },
            Entry::LinkToZero);
        refused("link named x.csv to /dev/urandom", QByteArray(), QString(), Error,
            { QStringLiteral("(デバイスです)") }, Entry::LinkToUrandom);
        refused("deleted between the listing and the click", table, QString(), Error,
            { QStringLiteral("開けません: ") }, Entry::DeletedAfterListing);
        refused("deleted between the click and OK", table, Title, QStringLiteral("1.050"),
            { QStringLiteral("開けません: ") }, Entry::DeletedAfterClick);

        // File names.
        plots("name with spaces", table, Title, pairs, QStringLiteral(" two  spaces .csv"));
        plots("non-ASCII name", table, Title, pairs, QStringLiteral("筋肉（成人）.csv"));
        plots("name with a leading dash", table, Title, pairs, QStringLiteral("-rf --all.csv"));
        plots("name with a tab and a line break", table, Title, pairs, QStringLiteral("tab\there\nbreak.csv"));
        plots("255-byte name", table, Title, pairs, QString(251, u'a') + QStringLiteral(".csv"));
        plots("255-byte name of 3-byte characters", table, Title, pairs, QString(83, u'水') + QStringLiteral("ab.csv"));
        refused("255-byte name of a short file", "Hostile\r\n", Title, Error,
            { QStringLiteral("タイトル行 の後で終わっています") }, Entry::File,
            QString(251, u'b') + QStringLiteral(".csv"));
    }

    void hostileEntryIsReadExactlyOrRefused()
    {
        QFETCH(QString, name);
        QFETCH(int, entry);
        QFETCH(QByteArray, content);
        QFETCH(qint64, size);
        QFETCH(int, outcome);
        QFETCH(QString, title);
        QFETCH(QString, density);
        QFETCH(QStringList, said);
        QFETCH(Fixture::Pairs, expected);

        Fixture::DataFolders folders;
        QVERIFY(folders.add(QStringLiteral("Data-A/Muscle.csv"),
            Fixture::tableText(QStringLiteral("Muscle"), QStringLiteral("1.05"), Muscle)));
        const QString path = folders.path(QStringLiteral("Data-B/") + name);
        // A window that waits for the FIFO's writer is released, and fails below.
        std::optional<FifoWatchdog> fifo;
        if (Entry(entry) == Entry::Fifo)
            QVERIFY(fifo.emplace(path, FifoPatienceMs).made());
        else
            QVERIFY(makeEntry(folders, Entry(entry), name, content, size));
        ViewState state;
        Form1 form(state);
        form.File1->setSelectedIndex(0);
        form.File1_Click();
        QVERIFY(!pressOk(form));
        QCOMPARE(state.PlotCount, 1);
        if (Entry(entry) == Entry::DeletedAfterListing)
            QVERIFY(QFile::remove(path));
        const Snapshot before = Snapshot::of(form);
        const qint64 readBefore = bytesReadSoFar();
        QVERIFY(readBefore >= 0);

        const QStringList listed = listedNames(form.File2);
        if (Outcome(outcome) == Outcome::NotListed) {
            QVERIFY2(!listed.contains(name), qPrintable(listed.join(u'|')));
            form.SelectedPath = Form1::DataBDirectory + name;
        } else {
            QCOMPARE(listed, QStringList { name });
            form.File2->setSelectedIndex(0);
            form.File2_Click();
            QCOMPARE(form.Label7->text(), title);
            QCOMPARE(form.Label8->text(), density);
            QCOMPARE(state.CurveName, name.chopped(4));
            compareUnchanged(Snapshot::of(form), before);
            if (QTest::currentTestFailed())
                return;
        }
        if (Entry(entry) == Entry::DeletedAfterClick)
            QVERIFY(QFile::remove(path));
        if (Outcome(outcome) != Outcome::Plots)
            PlatformNotes::expectMessageBox(); // the refusal
        const std::optional<Box> box = pressOk(form);
        QVERIFY2(!(fifo && fifo->fired()),
            "OK blocked the window on the FIFO, waiting for a writer, until the watchdog opened its writing end: "
            "the reader must refuse a FIFO without waiting");
        const qint64 bytesRead = bytesReadSoFar() - readBefore;
        QVERIFY2(bytesRead < MaxBytesRead, qPrintable(QString::number(bytesRead)));

        if (Outcome(outcome) == Outcome::Plots) {
            QVERIFY2(!box, qPrintable(box ? box->text : QString()));
            QCOMPARE(state.PlotCount, 2);
            for (int slot = 1; slot <= TablePointCount; ++slot) {
                QVERIFY2(state.EnergyTable[size_t(slot)] == expected.energy[size_t(slot - 1)],
                    qPrintable(QString::number(slot)));
                QVERIFY2(state.KermaTable[size_t(slot)] == expected.kerma[size_t(slot - 1)],
                    qPrintable(QString::number(slot)));
            }
            QCOMPARE(form.Label15->text(), title);
            QCOMPARE(form.Label17->text(), name.chopped(4));
            QCOMPARE(form.List1->count(), TablePointCount);
            QCOMPARE(form.List1->item(9)->text(),
                FormatNumber(expected.energy[9], NumberPatterns::Energy)
                    + FormatNumber(expected.kerma[9], NumberPatterns::Kerma));
            QVERIFY(!(form.Picture1->canvas().image() == before.chart));
            return;
        }
        QVERIFY(box);
        QCOMPARE(box->title, QStringLiteral("Fluvane"));
        QCOMPARE(box->icon, QMessageBox::Warning);
        QVERIFY2(box->text.contains(name), qPrintable(box->text));
        for (const QString& part : said)
            QVERIFY2(box->text.contains(part), qPrintable(part + QStringLiteral(" not in: ") + box->text));
        compareUnchanged(Snapshot::of(form), before);
    }
};

FLUVANE_TEST_MAIN(TestHostileFiles)
#include "tst_hostile_files.moc"
