// Every text the windows show fits its control with the fonts resolved on this
// machine: each row of each shipped table in the data list, each file name in
// the file lists, each table's title in the preview and above the data list on
// one line, and every fixed text of the four windows, none elided or cut.
#include "classificationwindow.h"
#include "explanationwindow.h"
#include "mainwindow.h"
#include "startwindow.h"

#include "testmain.h"
#include "windowbyname.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QtTest>

#include <memory>

namespace {

// The shipped tables, found afresh, so that a table added to a folder is covered.
QStringList shippedTables()
{
    QStringList paths;
    const QDir source(QStringLiteral(FLUVANE_SOURCE_DIR));
    for (const char* folder : { "Data-A", "Data-B" }) {
        const QDir dir(source.filePath(QString::fromLatin1(folder)));
        for (const QString& name : dir.entryList({ QStringLiteral("*.csv") }, QDir::Files, QDir::Name))
            paths.append(QString::fromLatin1(folder) + u'/' + name);
    }
    return paths;
}

QString fontName(const QWidget* w)
{
    const QFontInfo info(w->font());
    return QStringLiteral("%1 %2 px, stretch %3").arg(info.family()).arg(info.pixelSize()).arg(w->font().stretch());
}

// A row is whole when the list shows it as a list of the same font, only much
// wider, shows it: an elided or cut row differs where its text ends. Both are
// drawn by the lists themselves, row by row, scrolled to the top.
QString rowsCut(QListWidget* list)
{
    QListWidget wide;
    wide.setFont(list->font());
    wide.setStyle(list->style());
    wide.setUniformItemSizes(list->uniformItemSizes());
    wide.setFrameStyle(list->frameStyle());
    wide.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    wide.resize(list->width() + 400, list->height());
    for (int row = 0; row < list->count(); ++row)
        wide.addItem(list->item(row)->text());
    wide.show();
    QStringList cut;
    for (int row = 0; row < list->count(); ++row) {
        list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
        wide.scrollToItem(wide.item(row), QAbstractItemView::PositionAtTop);
        const QRect own = list->visualItemRect(list->item(row));
        const QImage shown = list->viewport()->grab(own).toImage();
        const QImage whole = wide.viewport()
                                 ->grab(wide.visualItemRect(wide.item(row)))
                                 .toImage()
                                 .copy(QRect(QPoint(0, 0), shown.size()));
        if (shown != whole)
            cut.append(QStringLiteral("row %1 \"%2\" (%3 px of text, row %4 px)")
                           .arg(row)
                           .arg(list->item(row)->text())
                           .arg(QFontMetricsF(list->font()).horizontalAdvance(list->item(row)->text()))
                           .arg(own.width()));
    }
    list->scrollToTop();
    return cut.isEmpty() ? QString()
                         : list->objectName() + u' ' + fontName(list) + u": " + cut.join(QStringLiteral("; "));
}

// One line of text, whole, in a label: a label that sizes to its text is as
// wide as the text; a fixed one holds it in one line of its contents. Measured
// in whole pixels, as the label lays out its own text.
QString notOneLine(const QLabel* label, const QString& text)
{
    const QFontMetrics metrics(label->font());
    const int need = metrics.horizontalAdvance(text);
    const QRect room = label->contentsRect();
    if (need > room.width() || metrics.height() > room.height())
        return QStringLiteral("%1 \"%2\" (%3) needs %4 x %5 px, has %6 x %7")
            .arg(label->objectName(), text, fontName(label))
            .arg(need)
            .arg(metrics.height())
            .arg(room.width())
            .arg(room.height());
    return QString();
}

// A fixed text of any control, measured as the control lays it out.
QString fixedTextCut(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty())
            return QString();
        if (!label->wordWrap())
            return notOneLine(label, label->text());
        // A wrapped text needs the ink of its last line within the label's
        // height (the line box of a CJK face reaches well below its glyphs).
        const QRect room = label->contentsRect();
        QTextLayout layout(label->text(), label->font());
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(wrap);
        layout.beginLayout();
        qreal y = 0;
        QTextLine last;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room.width());
            line.setPosition(QPointF(0, y));
            y += line.height();
            last = line;
        }
        layout.endLayout();
        const QFontMetricsF metrics(label->font());
        const QTextLine first = layout.lineAt(0);
        const QString firstText = label->text().mid(first.textStart(), first.textLength());
        const QString lastText = label->text().mid(last.textStart(), last.textLength());
        // In the label's own rectangle, where the label draws the text.
        const auto* caption = qobject_cast<const CaptionLabel*>(label);
        const int raise = caption ? caption->textRaise() : 0;
        const qreal inkTop = room.top() - raise + first.ascent() + metrics.tightBoundingRect(firstText).top();
        const qreal inkBottom
            = room.top() - raise + last.y() + last.ascent() + metrics.tightBoundingRect(lastText).bottom();
        if (inkTop < 0 || inkBottom > label->height() - label->frameWidth())
            return QStringLiteral("%1 (%2): ink of %3 lines from %4 to %5 px, label %6 px high")
                .arg(label->objectName(), fontName(label))
                .arg(layout.lineCount())
                .arg(inkTop)
                .arg(inkBottom)
                .arg(label->height());
        return QString();
    }
    if (auto* option = qobject_cast<const QRadioButton*>(w)) {
        // The indicator, its spacing and the text across; the text's ink up and down.
        const int ink = QFontMetrics(option->font()).tightBoundingRect(option->text()).height();
        if (option->sizeHint().width() > option->width() || ink > option->height())
            return QStringLiteral("%1 (%2) needs %3 x %4 px, has %5 x %6")
                .arg(option->objectName(), fontName(option))
                .arg(option->sizeHint().width())
                .arg(ink)
                .arg(option->width())
                .arg(option->height());
        return QString();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        // The text inside the face's border and focus frame: 4 px on each side.
        const QFontMetricsF metrics(button->font());
        const qreal need = metrics.horizontalAdvance(button->text()) + 8;
        if (need > button->width() || metrics.height() + 4 > button->height())
            return QStringLiteral("%1 (%2) needs %3 x %4 px, has %5 x %6")
                .arg(button->objectName(), fontName(button))
                .arg(need)
                .arg(metrics.height() + 4)
                .arg(button->width())
                .arg(button->height());
        return QString();
    }
    if (auto* box = qobject_cast<const QGroupBox*>(w)) {
        const qreal need = QFontMetricsF(box->font()).horizontalAdvance(box->title()) + 16;
        if (need > box->width())
            return QStringLiteral("%1 needs %2 px, has %3").arg(box->objectName()).arg(need).arg(box->width());
    }
    return QString();
}

void clickRow(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

}

class TestTextFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QDir::setCurrent(QStringLiteral(FLUVANE_SOURCE_DIR)); }

    // Each shipped table through the window: picked in its list, plotted, its
    // title on one line in the preview and above the list, every row whole.
    void shippedTable_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList tables = shippedTables();
        QVERIFY(tables.size() >= 26);
        for (const QString& path : tables)
            QTest::newRow(qPrintable(path)) << path;
    }
    void shippedTable()
    {
        QFETCH(QString, path);
        ViewState state;
        Form1 form(state);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FileList* list = path.startsWith(QLatin1String("Data-A")) ? form.File1 : form.File2;
        const QString name = path.section(u'/', 1);
        // The file names, before one is highlighted or framed as focused.
        form.Command1->setFocus();
        const QString names = rowsCut(list);
        QVERIFY2(names.isEmpty(), qPrintable(names));
        clickRow(list, name);
        QCOMPARE(form.SelectedPath, QDir::toNativeSeparators(path));
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(form.List1->count(), TablePointCount);
        // The rows laid out as shown, with the scroll bar that 117 rows need.
        QCoreApplication::processEvents();
        QVERIFY(form.List1->verticalScrollBar()->isVisible());

        const QString title = form.Label7->text();
        QVERIFY(!title.isEmpty());
        const QString preview = notOneLine(form.Label7, title);
        QVERIFY2(preview.isEmpty(), qPrintable(preview));
        QCOMPARE(form.Label15->text(), title);
        const QString above = notOneLine(form.Label15, title);
        QVERIFY2(above.isEmpty(), qPrintable(above));

        const QString rows = rowsCut(form.List1);
        QVERIFY2(rows.isEmpty(), qPrintable(rows));
    }

    // The fixed texts of every window: labels, buttons, options, the group box.
    void fixedTexts_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : { "Form1", "Form2", "Form3", "Form4" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void fixedTexts()
    {
        QFETCH(QString, window);
        ViewState state;
        std::unique_ptr<QWidget> form = makeWindow(window, state);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QStringList cut;
        int measured = 0;
        for (const QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            const QString problem = fixedTextCut(w);
            if (!problem.isEmpty())
                cut.append(problem);
            ++measured;
        }
        QVERIFY(measured > 5);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }
};

// The real windows throughout: the offscreen platform notes what it cannot
// do for their tool windows, menus and message boxes.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
FLUVANE_TEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
