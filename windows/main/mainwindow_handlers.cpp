// The main window's handlers, each in the order of its steps.
#include "mainwindow.h"

#include "chartframe.h"
#include "chartunits.h"
#include "crosshair.h"
#include "curvesharing.h"
#include "kermatablefile.h"
#include "messagewording.h"
#include "palette.h"
#include "patternnumber.h"
#include "plaintext.h"
#include "resulttext.h"

#include <QFileInfo>
#include <QMessageBox>

void Form1::Form_Load()
{
    File1->setSearchedFolders(m_tables.searched);
    File2->setSearchedFolders(m_tables.searched);
    File1->setUserDirectory(m_tables.userTissuesDir);
    File2->setUserDirectory(m_tables.userSubstitutesDir);
    File1->setDirectory(m_tissuesPrefix);
    File2->setDirectory(m_substitutesPrefix);
    clearCaptions();
    Command4->setEnabled(false);
    DrawChartFrame(Picture1->canvas());
    selectOption1();
    m_state.ColorIndex = ColorIndexes::Red;
    m_state.PlotCount = 0;
    hideCrosshair();
    m_state.PointerXMin = 0.9282;
    m_state.PointerXMax = 21.788;
}

void Form1::clearCaptions()
{
    for (CaptionLabel* label : { Label7, Label8, Label15, Label16, Label17, Label18, Label19 })
        label->setCaption(QString());
}

void Form1::File1_Click() { fileClick(File1, File2); }

void Form1::File2_Click() { fileClick(File2, File1); }

void Form1::fileClick(FileList* clicked, FileList* other)
{
    other->refresh();
    const QString name = clicked->selectedName();
    if (name.isEmpty())
        return;
    m_state.CurveName = name.left(std::max(0, int(name.size()) - 4));
    SelectedPath = clicked->selectedPath(); // the name's own bytes, however it shows
    // With the user's tables in the list, a name may be there twice: the path tells which file this is.
    showPreview(ReadTablePreview(SelectedPath), clicked->listsUserFiles());
}

void Form1::showPreview(const TablePreview& preview, bool withPath)
{
    Label7->setCaption(preview.title);
    // A density that could not be read is marked, never left from the file before.
    Label8->setCaption(preview.density ? FormatNumber(*preview.density, NumberPatterns::Density) : tr("エラー"));
    QString tip = preview.error ? MessageWording::tableError(*preview.error) : QString();
    if (withPath)
        tip = FileNames::shown(SelectedPath) + (tip.isEmpty() ? QString() : QLatin1Char('\n') + tip);
    Label7->setToolTip(plainToolTip(tip));
    Label8->setToolTip(plainToolTip(tip));
}

void Form1::warn(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Fluvane"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText); // the text may quote the file
    box.exec();
}

void Form1::Command1_Click()
{
    if (SelectedPath.isEmpty()) {
        warn(tr("     ファイルを選択して下さい ！    "));
        return;
    }
    // A file that does not read whole is refused before anything changes.
    if (const auto error = ReadTableFile(SelectedPath, m_state)) {
        warn(tr("このファイルは描画できません。\n") + MessageWording::tableError(*error));
        return;
    }
    plotLoadedTable();
}

bool Form1::openTable(const QString& path)
{
    // Read whole as OK reads a listed file, with the same refusal; nothing
    // changes when it does not read.
    auto read = readKermaTable(path);
    if (const auto* error = std::get_if<TableReadError>(&read)) {
        warn(tr("このファイルは描画できません。\n") + MessageWording::tableError(*error));
        return false;
    }
    const KermaTable& table = std::get<KermaTable>(read);
    StoreTable(table, m_state);
    // The lists no longer show the file plotted.
    File1->setSelectedIndex(-1);
    File2->setSelectedIndex(-1);
    const QString name = QFileInfo(path).fileName();
    m_state.CurveName = name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? name.left(name.size() - 4) : name;
    SelectedPath = path;
    TablePreview preview;
    preview.title = table.title;
    preview.density = table.density;
    showPreview(preview, true);
    plotLoadedTable();
    return true;
}

void Form1::plotLoadedTable()
{
    Label15->setTextColor(PaletteColor(m_state.ColorIndex));
    Label15->setCaption(Label7->text());
    List1->clear();
    QStringList rows;
    rows.reserve(TablePointCount);
    for (int r = 0; r < TablePointCount; ++r)
        rows.append(ResultText::listRow(m_state, r));
    List1->addItems(rows);
    Picture1->canvas().setSeries(int(m_state.Curves.size())); // the curve's line style follows its place
    PlotCurve(Picture1->canvas(), m_state);
    m_state.PlotCount += 1;
    UpdateLegend();
    Command4->setEnabled(true);
    hideCrosshair();
    appendSharingCurve(m_state.Curves, plottedCurve());
    Q_EMIT curvesChanged();
}

PlottedCurve Form1::plottedCurve() const
{
    PlottedCurve curve;
    curve.path = SelectedPath;
    curve.name = m_state.CurveName;
    curve.title = Label15->text();
    curve.colorIndex = m_state.ColorIndex;
    curve.energies.reserve(TablePointCount);
    curve.kermas.reserve(TablePointCount);
    // Slots 1 to 117 all hold values once a table has read whole.
    for (size_t slot = 1; slot <= size_t(TablePointCount); ++slot) {
        curve.energies.append(m_state.EnergyTable[slot].value_or(0.0));
        curve.kermas.append(m_state.KermaTable[slot].value_or(0.0));
    }
    return curve;
}

void Form1::UpdateLegend()
{
    CaptionLabel* slot = nullptr;
    if (m_state.PlotCount == 1)
        slot = Label16;
    else if (m_state.PlotCount == 2)
        slot = Label17;
    else if (m_state.PlotCount == 3)
        slot = Label18;
    else if (m_state.PlotCount == 4)
        slot = Label19;
    if (!slot)
        return;
    slot->setTextColor(PaletteColor(m_state.ColorIndex));
    slot->setCaption(m_state.CurveName);
}

void Form1::Option1_Click() { m_state.ColorIndex = ColorIndexes::Red; }

void Form1::Option2_Click() { m_state.ColorIndex = ColorIndexes::Blue; }

void Form1::Option3_Click() { m_state.ColorIndex = ColorIndexes::DarkGreen; }

void Form1::Option4_Click() { m_state.ColorIndex = ColorIndexes::Black; }

void Form1::selectOption1()
{
    Option1->setChecked(true);
    Option1_Click();
}

void Form1::selectFile2Entry(const QString& path)
{
    File2->refresh();
    const int row = File2->rowOfPath(path);
    if (row < 0)
        return;
    File2->setSelectedIndex(row);
    File2_Click();
}

void Form1::Command4_Click()
{
    const quint32 color = PaletteColor(m_state.ColorIndex);
    Picture1->canvas().setSeries(int(m_state.Curves.size()) - 1); // the last curve, in its line style
    PlotCurve(Picture1->canvas(), m_state);
    Label15->setTextColor(color);
    UpdateLegend();
    setCrosshairColor(color);
    if (!m_state.Curves.isEmpty())
        m_state.Curves.last().colorIndex = m_state.ColorIndex;
    Q_EMIT curvesChanged();
}

void Form1::Command3_Click()
{
    m_state.PlotCount = 0;
    selectOption1();
    m_state.ColorIndex = ColorIndexes::Red;
    DrawChartFrame(Picture1->canvas());
    Command4->setEnabled(false);
    File1->refresh();
    File2->refresh();
    SelectedPath.clear();
    clearCaptions();
    Label7->setToolTip(QString());
    Label8->setToolTip(QString());
    hideCrosshair();
    List1->clear();
    m_state.Curves.clear();
    Q_EMIT curvesChanged();
}

void Form1::Command2_Click() { endProcess(); }

void Form1::hideCrosshair()
{
    Line1().setVisible(false);
    Line2().setVisible(false);
}

void Form1::setCrosshairColor(quint32 rgb)
{
    Line1().setColor(rgb);
    Line2().setColor(rgb);
}

void Form1::selectList1Row(int row)
{
    List1->setSelectedIndex(row);
    List1_Click();
}

// Each crosshair handler stops silently at the first step that cannot be
// computed and keeps what the steps before it did.
void Form1::List1_Click()
{
    const int slot = List1->selectedIndex() + 1;
    const auto x = Crosshair::searchX(m_state, slot);
    if (!x)
        return;
    const auto y = Crosshair::pointY(m_state, slot);
    if (!y)
        return;
    Line1().setX(ChartUnits::toSingle(*x));
    Line2().setY(ChartUnits::toSingle(*y));
    setCrosshairColor(PaletteColor(m_state.ColorIndex));
    Line1().setVisible(true);
    Line2().setVisible(true);
}

void Form1::Picture1_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, float x, float)
{
    if (m_state.PlotCount == 0)
        return;
    setCrosshairColor(PaletteColor(m_state.ColorIndex));
    if (double(x) < m_state.PointerXMin || double(x) > m_state.PointerXMax) {
        Line1().setX(x);
        hideCrosshair();
        selectList1Row(-1);
        return;
    }
    // The vertical line stands at the pointer's x until a point is found, and
    // then at the point; nothing is painted in between, so it is set once, and
    // a move that stays on the same point repaints nothing.
    const auto slot = Crosshair::nearestSlot(m_state, x);
    if (!slot) {
        Line1().setX(x);
        return;
    }
    Line1().setX(ChartUnits::toSingle(*Crosshair::searchX(m_state, *slot)));
    Line1().setVisible(true);
    const auto y = Crosshair::pointY(m_state, *slot);
    if (!y)
        return;
    Line2().setY(ChartUnits::toSingle(*y));
    Line2().setVisible(true);
    selectList1Row(*slot - 1);
}
