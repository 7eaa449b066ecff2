/*
 * Averages the kerma factors of the plotted curves over one neutron spectrum and shows the outcome
 * as a table, notes and a chart. A spectrum comes from the parameter fields or from a file; both
 * ways end in setSpectrum(), which calls refold() to average the curves anew, and that refills the
 * table and redraws the chart. New curves enter through setCurves() and take the same path from
 * refold() on, while a new reference only refills the table. m_curves, m_sd and m_results run
 * parallel, one entry per curve at the same index. Input that fails leaves the spectrum and its
 * averages as they were and only shows a message.
 */
#include "fieldwindow.h"

#include "chartview.h"
#include "controls.h"
#include "curvereadout.h"
#include "palette.h"
#include "shortestnumber.h"
#include "tablesd.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Columns of the table.
enum Column { NameColumn, AverageColumn, RatioColumn, SdColumn, ColumnCount };

// Fluence above the table beyond this share is worth a warning.
constexpr double AboveWarning = 0.01;

// The chart samples a continuous spectrum this finely (per decade of energy);
// a group spectrum is drawn from its edges when it has no more groups than this.
constexpr int SamplesPerDecade = 120;
// A drawn group adds four energies to the chart, so at this limit they come to 80000 besides the
// 1201 of the regular grid.
constexpr int MaxDrawnGroups = 20000;

// The fields' texts when a form is first shown: the usual fields of each form.
QStringList defaultParameters(SpectrumForm form)
{
    // In the order of the form's parameters, since showParameterFields() pairs texts and fields by
    // index. They are read back in the C locale, so they need a decimal point whatever the
    // system's format is.
    switch (form) {
    case SpectrumForm::Mono:
        return { QStringLiteral("14.1") };
    case SpectrumForm::Thermal:
        return { QStringLiteral("2.53E-08") };
    case SpectrumForm::Fission:
        return { QStringLiteral("1.42") };
    case SpectrumForm::Watt:
        return { QStringLiteral("0.988"), QStringLiteral("2.249") };
    case SpectrumForm::Lethargy:
        return { QStringLiteral("1E-06"), QStringLiteral("0.01") };
    case SpectrumForm::Groups:
        // A spectrum from a file has no fields to fill and gets the empty list.
        break;
    }
    return {};
}

// What a parameter means, for its field's description.
QString parameterMeaning(SpectrumForm form, int index)
{
    // A free function has no tr() of its own; naming the class as context puts these texts with
    // the window's other translations.
    const auto tr = [](const char* text) { return QCoreApplication::translate("FieldWindow", text); };
    switch (form) {
    case SpectrumForm::Mono:
        return tr("線のエネルギー");
    case SpectrumForm::Thermal:
        return tr("温度をエネルギーで表した値 (既定 2.53E-08 MeV、293.6 K)");
    case SpectrumForm::Fission:
        return tr("スペクトルの温度 (Cf-252 では 1.42 MeV)");
    case SpectrumForm::Watt:
        return index == 0 ? tr("温度パラメーター a") : tr("形のパラメーター b");
    case SpectrumForm::Lethargy:
        return index == 0 ? tr("下限のエネルギー") : tr("上限のエネルギー");
    case SpectrumForm::Groups:
        break;
    }
    return QString();
}

// A share of 1 is 100 %; the sign itself is left to the caller's text. Small shares get a second
// decimal: 0.0123 gives "1.23", 0.25 gives "25.0".
QString percent(double share) { return QString::number(share * 100, 'f', share < 0.1 ? 2 : 1); }

QString mevText(double mev) { return CurveReadout::energyText(mev) + QStringLiteral(" MeV"); }

}

QString FieldWindow::formTitle(SpectrumForm form)
{
    switch (form) {
    case SpectrumForm::Mono:
        return tr("単色 (単一エネルギー)");
    case SpectrumForm::Thermal:
        return tr("熱中性子 (マクスウェル分布)");
    case SpectrumForm::Fission:
        return tr("核分裂 (マクスウェル型)");
    case SpectrumForm::Watt:
        return tr("核分裂 (ワット型)");
    case SpectrumForm::Lethargy:
        return tr("レサジー一様 (1/E)");
    case SpectrumForm::Groups:
        return tr("スペクトル ファイル");
    }
    return QString();
}

// The controls are all made before the last line, because parametersEdited() there already runs
// through to the table, the note and the chart. The user's actions are connected through
// textEdited and activated, which stay silent when code sets a text or an index.
FieldWindow::FieldWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fieldWindow"));
    setWindowTitle(tr("中性子場で平均"));
    setFont(uiFont(FontNames::Meiryo, 10.5));
    setAccessibleName(windowTitle());
    setAccessibleDescription(tr("描画中の曲線のカーマ係数を中性子スペクトルで平均します。"));

    // The spectrum: a built-in form with its parameters, or a file.
    auto* spectrumBox = new QGroupBox(tr("中性子スペクトル"), this);
    m_form = new QComboBox(spectrumBox);
    m_form->setObjectName(QStringLiteral("formBox"));
    // Each entry carries its form as data, and the form is read from there, not from the entry's
    // position.
    for (const SpectrumFormInfo& info : spectrumForms())
        m_form->addItem(formTitle(info.form), int(info.form));
    // This entry has to stay the last one: the methods that rename or select it find it at count()
    // - 1.
    m_form->addItem(tr("ファイルから…"), int(SpectrumForm::Groups));
    m_form->setAccessibleName(tr("スペクトルの形"));
    m_form->setAccessibleDescription(tr("組み込みの形を選ぶか、ファイルからスペクトルを読みます。"));
    auto* formLabel = new QLabel(tr("形(&S):"), spectrumBox);
    formLabel->setBuddy(m_form);
    m_fileButton = new QPushButton(tr("ファイルを開く(&O)…"), spectrumBox);
    m_fileButton->setObjectName(QStringLiteral("fileButton"));
    m_fileButton->setAccessibleName(tr("スペクトル ファイルを開く"));
    m_fileButton->setAccessibleDescription(
        tr("群ごとのフルエンス (E 下限, E 上限, フルエンス) を書いたファイルを読みます。"));
    auto* grid = new QGridLayout(spectrumBox);
    grid->addWidget(formLabel, 0, 0);
    grid->addWidget(m_form, 0, 1);
    // With MaxParameters at 2 the fields take grid rows 1 and 2. The button, the spectrum's text
    // and the problem sit in the fixed rows 3 to 5, so a third parameter would need them moved
    // down.
    for (int i = 0; i < MaxParameters; ++i) {
        m_parameterLabels[i] = new QLabel(spectrumBox);
        m_parameterEdits[i] = new QLineEdit(spectrumBox);
        m_parameterEdits[i]->setObjectName(QStringLiteral("parameterEdit%1").arg(i + 1));
        m_parameterEdits[i]->setFixedWidth(
            m_parameterEdits[i]->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12);
        m_parameterLabels[i]->setBuddy(m_parameterEdits[i]);
        grid->addWidget(m_parameterLabels[i], 1 + i, 0);
        grid->addWidget(m_parameterEdits[i], 1 + i, 1, Qt::AlignLeft);
        m_parameterEdits[i]->installEventFilter(this);
        // Only typing counts here. showParameterFields() can therefore fill both fields without a
        // half-filled set being read in between.
        connect(m_parameterEdits[i], &QLineEdit::textEdited, this, &FieldWindow::parametersEdited);
    }
    grid->setColumnStretch(1, 1);
    grid->addWidget(m_fileButton, 3, 1, Qt::AlignLeft);
    m_spectrumLabel = new QLabel(spectrumBox);
    m_spectrumLabel->setObjectName(QStringLiteral("spectrumLabel"));
    m_spectrumLabel->setTextFormat(Qt::PlainText); // a file name is shown as it is
    m_spectrumLabel->setWordWrap(true);
    m_spectrumLabel->setAccessibleName(tr("平均に使うスペクトル"));
    grid->addWidget(m_spectrumLabel, 4, 0, 1, 2);
    m_problem = new QLabel(spectrumBox);
    m_problem->setObjectName(QStringLiteral("problemLabel"));
    m_problem->setTextFormat(Qt::PlainText); // the message quotes the file
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette warning = m_problem->palette();
    warning.setColor(QPalette::WindowText, rgbColor(0xC00000));
    m_problem->setPalette(warning);
    m_problem->setAccessibleName(tr("スペクトルの問題"));
    m_problem->hide();
    grid->addWidget(m_problem, 5, 0, 1, 2);

    m_referenceBox = new QComboBox(this);
    m_referenceBox->setObjectName(QStringLiteral("referenceBox"));
    m_referenceBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_referenceBox->setAccessibleName(tr("基準の曲線"));
    m_referenceBox->setAccessibleDescription(tr("比の列はこの曲線の平均に対する比です。"));
    auto* referenceLabel = new QLabel(tr("基準(&R):"), this);
    referenceLabel->setBuddy(m_referenceBox);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("fieldTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the columns share the panel's width
    m_table->setHorizontalHeaderLabels(
        { tr("曲線"), tr("平均 K̄ (Gy m²)"), tr("基準との比"), QStringLiteral("1 sd (Gy m²)") });
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::ResizeToContents);
    // Stretching must not squeeze a column below the width of a long number, with 16 pixels to
    // spare.
    m_table->horizontalHeader()->setMinimumSectionSize(
        m_table->fontMetrics().horizontalAdvance(QStringLiteral("8.888E-88")) + 16);
    m_table->setAccessibleName(tr("平均の表"));
    m_table->setAccessibleDescription(
        tr("曲線ごとの場の平均カーマ係数、基準との比、計算で求めた表では 1 sd。Ctrl+C で全桁をコピーします。"));
    // Room for the header and four rows; with more curves the table scrolls, and the note below it
    // keeps its place.
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height()
        + m_table->verticalHeader()->defaultSectionSize() * 4 + 2 * m_table->frameWidth());

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("noteLabel"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setAccessibleName(tr("注記"));

    m_chart = new ChartView(this);
    m_chart->setObjectName(QStringLiteral("spectrumChart"));
    m_chart->setMinimumSize(560, 460); // room for the energy axis's title under its labels
    m_chart->line1().setVisible(false); // no crosshair on this chart
    m_chart->line2().setVisible(false);
    m_chart->setAccessibleName(tr("スペクトルのグラフ"));
    m_chart->setAccessibleDescription(
        tr("単位レサジーあたりのスペクトル E·φ(E) (黒) と、その後ろに淡色で描画中の曲線のカーマ係数 (対数目盛)。"));

    auto* hint = new QLabel(
        tr("Ctrl+C で表を全桁でコピーします (タブ区切り)。淡色の線は各曲線のカーマ係数 (対数目盛) です。"), this);
    hint->setWordWrap(true);
    m_close = new QPushButton(tr("閉じる"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAccessibleName(tr("閉じる"));
    m_close->setAccessibleDescription(tr("このウィンドウを閉じます (Esc)。"));

    auto* referenceRow = new QHBoxLayout;
    referenceRow->addWidget(referenceLabel);
    referenceRow->addWidget(m_referenceBox);
    referenceRow->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(m_close, 0, Qt::AlignBottom);
    // The spectrum and the averages on the left, the chart beside them.
    auto* left = new QVBoxLayout;
    left->addWidget(spectrumBox);
    left->addLayout(referenceRow);
    left->addWidget(m_table);
    left->addWidget(m_note);
    left->addStretch(1);
    auto* leftPanel = new QWidget(this);
    leftPanel->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    leftPanel->setFixedWidth(470);
    auto* middle = new QHBoxLayout;
    middle->addWidget(leftPanel);
    middle->addWidget(m_chart, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(1160, 660);

    auto* copy = new QAction(tr("表をコピー"), this);
    copy->setShortcut(QKeySequence::Copy);
    // Works across the window, not just in one widget. The table and the fields could claim Ctrl+C
    // first, which is why eventFilter() watches them.
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this, &FieldWindow::copyTable);
    auto* close = new QAction(tr("閉じる"), this);
    close->setShortcuts({ QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W) });
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addActions({ copy, close });
    m_table->installEventFilter(this);
    m_chart->installEventFilter(this); // the chart's layout depends on its size in pixels
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_form, &QComboBox::activated, this, &FieldWindow::formChosen);
    connect(m_fileButton, &QPushButton::clicked, this, &FieldWindow::chooseSpectrumFile);
    connect(m_referenceBox, &QComboBox::activated, this, &FieldWindow::setReference);

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt gives an empty path when it can't determine the documents folder.
    m_lastFolder = documents.isEmpty() ? QDir::homePath() : documents;

    // Watt's spectrum of thermal fission of U-235 to begin with.
    m_lastForm = int(m_form->findData(int(SpectrumForm::Watt)));
    // Setting the index from code doesn't run formChosen(), so its two steps, filling the fields
    // and reading them, follow by hand.
    m_form->setCurrentIndex(m_lastForm);
    showParameterFields();
    parametersEdited();
}

// With reference 2 of four curves, a fifth curve leaves it at 2. An empty list makes it -1, and
// the next list that isn't empty then starts again at 0. So whenever there are curves, m_reference
// is a valid index, which fillTable() and copiedText() rely on.
void FieldWindow::setCurves(const QVector<PlottedCurve>& curves)
{
    // Curves are only ever appended or all cleared, so an index that is still
    // in range names the same curve.
    m_reference = curves.isEmpty() ? -1 : (m_reference >= 0 && m_reference < curves.size() ? m_reference : 0);
    m_curves = curves;
    m_sd.clear();
    // A curve without computed deviations still gets an entry, an empty one, so that the index in
    // m_sd matches the one in m_curves.
    for (const PlottedCurve& curve : curves) {
        const auto sd = computedTableSd(curve.title, curve.energies, curve.kermas);
        m_sd.append(sd ? std::optional<QVector<double>>(sd->relativeSd) : std::nullopt);
    }
    {
        // Clearing and refilling moves the box's current index about; none of that should be heard
        // as a choice. An index of -1 leaves the box without a selection.
        const QSignalBlocker block(m_referenceBox);
        m_referenceBox->clear();
        for (const PlottedCurve& curve : curves)
            m_referenceBox->addItem(curve.name); // plain text
        m_referenceBox->setCurrentIndex(m_reference);
    }
    m_referenceBox->setEnabled(!curves.isEmpty());
    // Comes last, as it reads the curves, their deviations and, through the table, the reference.
    refold();
}

// An index out of range is ignored. The averages don't depend on the reference, only the ratios
// do, so the table is refilled without averaging again or redrawing the chart.
void FieldWindow::setReference(int curve)
{
    if (curve < 0 || curve >= m_curves.size())
        return;
    m_reference = curve;
    m_referenceBox->setCurrentIndex(curve);
    fillTable();
}

// Runs on every pick, even of the entry already selected: the file entry then opens the dialog
// again, and a built-in form gets its default parameters back. The file entry leaves m_lastForm
// alone, so that a cancelled dialog can return to it.
void FieldWindow::formChosen(int index)
{
    if (SpectrumForm(m_form->itemData(index).toInt()) == SpectrumForm::Groups) {
        chooseSpectrumFile();
        return;
    }
    m_lastForm = index;
    showParameterFields();
    parametersEdited();
}

// Sets the fields up for the chosen form, overwriting what was typed in them. Which fields are
// visible afterwards matters beyond looks: parametersEdited() takes the visible ones as the form's
// parameters.
void FieldWindow::showParameterFields()
{
    const auto form = SpectrumForm(m_form->currentData().toInt());
    // Stays null when the form isn't among the built-in ones; every field is then hidden.
    const SpectrumFormInfo* info = nullptr;
    for (const SpectrumFormInfo& candidate : spectrumForms())
        if (candidate.form == form)
            info = &candidate;
    const QStringList defaults = defaultParameters(form);
    for (int i = 0; i < MaxParameters; ++i) {
        const bool shown = info && i < info->parameters.size();
        m_parameterLabels[i]->setVisible(shown);
        m_parameterEdits[i]->setVisible(shown);
        if (!shown)
            continue;
        const SpectrumParameter& parameter = info->parameters[i];
        // A name "a" with the unit "MeV" gives "a (MeV):". parametersEdited() cuts the last
        // character off for its message, so the text has to end in the colon.
        m_parameterLabels[i]->setText(QStringLiteral("%1 (%2):").arg(parameter.name, parameter.unit));
        m_parameterEdits[i]->setText(i < defaults.size() ? defaults[i] : QString());
        m_parameterEdits[i]->setAccessibleName(tr("パラメーター %1 (%2)").arg(parameter.name, parameter.unit));
        m_parameterEdits[i]->setAccessibleDescription(parameterMeaning(form, i));
        m_parameterEdits[i]->setToolTip(parameterMeaning(form, i));
    }
}

// Reads the fields afresh at each keystroke. Either every visible field is a number and they make
// a spectrum together, which then replaces the current one, or a message appears and the method
// returns before anything else changes.
void FieldWindow::parametersEdited()
{
    const auto form = SpectrumForm(m_form->currentData().toInt());
    if (form == SpectrumForm::Groups)
        return;
    QVector<double> parameters;
    for (int i = 0; i < MaxParameters; ++i) {
        // isVisible() would be false for every field while the window isn't shown yet, as in the
        // constructor's call. This asks whether the field would show along with the window.
        if (!m_parameterEdits[i]->isVisibleTo(this))
            break;
        bool ok = false;
        const QString text = m_parameterEdits[i]->text().trimmed();
        // The C locale reads "2.53E-08" the same way on every system.
        const double value = QLocale::c().toDouble(text, &ok);
        // An empty field ends here too, so clearing one to retype it brings up the message for a
        // moment. The label's closing colon is dropped from the quoted name.
        if (!ok) {
            // The spectrum stays the last one that was whole.
            showProblem(tr("%1: 「%2」は数ではありません。").arg(m_parameterLabels[i]->text().chopped(1), text));
            return;
        }
        parameters.append(value);
    }
    const auto made = makeSpectrum(form, parameters);
    if (const auto* error = std::get_if<SpectrumError>(&made)) {
        showProblem(tr("このパラメーターではスペクトルを作れません: %1").arg(error->message()));
        return;
    }
    // The file is given up only now that a built-in spectrum has been made. Until then
    // m_spectrumFile still names the source of the spectrum in use, and chooseSpectrumFile() goes
    // by it.
    m_spectrumFile.clear();
    m_form->setItemText(m_form->count() - 1, tr("ファイルから…"));
    setSpectrum(std::get<Spectrum>(made));
}

void FieldWindow::chooseSpectrumFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("スペクトル ファイルを開く"), m_lastFolder,
        tr("スペクトル (*.txt *.csv *.dat *.tsv);;すべてのファイル (*)"));
    // A cancelled dialog and an unreadable file end alike. If Watt was in use and the file entry
    // was picked, the box returns to Watt, and its fields still hold what was typed, since nothing
    // has touched them.
    if (path.isEmpty() || !openSpectrumFile(path)) {
        // Back to what the spectrum is.
        m_form->setCurrentIndex(m_spectrumFile.isEmpty() ? m_lastForm : m_form->count() - 1);
        return;
    }
}

// The file is read first and the window changed only if that worked, so a failure leaves the
// folder, the box, the fields and the spectrum alone.
bool FieldWindow::openSpectrumFile(const QString& path, QString* errorMessage)
{
    const auto read = readSpectrumFile(path);
    if (const auto* error = std::get_if<SpectrumError>(&read)) {
        const QString text = tr("スペクトル ファイルを読めません: %1").arg(error->message());
        showProblem(text);
        if (errorMessage)
            *errorMessage = text;
        return false;
    }
    m_lastFolder = QFileInfo(path).absolutePath();
    // Set before setSpectrum(), whose text for a group spectrum quotes this path.
    m_spectrumFile = path;
    m_form->setItemText(m_form->count() - 1, tr("ファイル: %1").arg(QFileInfo(path).fileName()));
    // Selecting the entry from code doesn't count as a pick, so it doesn't open the dialog.
    m_form->setCurrentIndex(m_form->count() - 1);
    for (int i = 0; i < MaxParameters; ++i) {
        m_parameterLabels[i]->hide();
        m_parameterEdits[i]->hide();
    }
    setSpectrum(std::get<Spectrum>(read));
    return true;
}

// The message stays until setSpectrum() next takes a spectrum. It is set as the accessible
// description as well, because the label's accessible name is a fixed one.
void FieldWindow::showProblem(const QString& text)
{
    m_problem->setText(text);
    m_problem->setAccessibleDescription(text);
    m_problem->show();
}

// The one place where m_spectrum changes. The label must have its new text before refold(), since
// redrawChart() takes the spectrum's name from it.
void FieldWindow::setSpectrum(const Spectrum& spectrum)
{
    m_problem->hide();
    m_problem->clear();
    m_spectrum = spectrum;
    m_spectrumLabel->setText(spectrumText());
    m_spectrumLabel->setAccessibleDescription(m_spectrumLabel->text());
    refold();
}

QString FieldWindow::spectrumText() const
{
    // value() gives 0 for a parameter that isn't there, where an index would be out of range.
    const QVector<double>& p = m_spectrum.parameters();
    const auto number = [](double v) { return shortestNumberText(v); };
    switch (m_spectrum.form()) {
    case SpectrumForm::Mono:
        return tr("単色: 全フルエンスが %1 MeV").arg(number(p.value(0)));
    case SpectrumForm::Thermal:
        return tr("熱中性子: φ(E) ∝ E·exp(−E/kT)、kT = %1 MeV").arg(number(p.value(0)));
    case SpectrumForm::Fission:
        return tr("核分裂: φ(E) ∝ √E·exp(−E/T)、T = %1 MeV").arg(number(p.value(0)));
    case SpectrumForm::Watt:
        return tr("ワット型: φ(E) ∝ exp(−E/a)·sinh(√(b·E))、a = %1 MeV、b = %2 1/MeV")
            .arg(number(p.value(0)), number(p.value(1)));
    case SpectrumForm::Lethargy:
        return tr("レサジー一様: φ(E) ∝ 1/E、%1 ～ %2 MeV").arg(number(p.value(0)), number(p.value(1)));
    case SpectrumForm::Groups: {
        // The span runs from the first group's lower edge to the last one's upper edge, which
        // takes the groups as ascending. Without groups it reads 0 to 0.
        const QVector<SpectrumGroup>& groups = m_spectrum.groups();
        return tr("%1: %2 群、%3 ～ %4 MeV")
            .arg(QDir::toNativeSeparators(m_spectrumFile))
            .arg(groups.size())
            .arg(number(groups.isEmpty() ? 0 : groups.constFirst().low),
                number(groups.isEmpty() ? 0 : groups.constLast().high));
    }
    }
    return QString();
}

// Averages every curve over the current spectrum. A curve that fails still adds an entry, with the
// reason in place of a result, so m_results keeps the length of m_curves and fillTable() and
// copiedText() can index both alike.
void FieldWindow::refold()
{
    m_results.clear();
    for (qsizetype c = 0; c < m_curves.size(); ++c) {
        const PlottedCurve& curve = m_curves[c];
        FieldAverage average;
        const auto made = KermaCurve::make(curve.energies, curve.kermas);
        if (const auto* error = std::get_if<InterpolationError>(&made)) {
            average.problem = tr("%1: 平均できません (%2)").arg(curve.name, error->message());
        } else {
            const auto folded = fold(std::get<KermaCurve>(made), m_spectrum, m_sd.value(c));
            // When all the fluence lies above the table, the message names the table's highest
            // energy; other failures pass on the error's own text.
            if (const auto* result = std::get_if<FoldResult>(&folded))
                average.result = *result;
            else if (const FoldError& error = std::get<FoldError>(folded); error.kind == FoldError::Kind::AllAbove)
                average.problem = tr("%1: フルエンスがすべて表の最高エネルギー %2 より上にあります。")
                                      .arg(curve.name, mevText(error.last));
            else
                average.problem = tr("%1: 平均できません (%2)").arg(curve.name, error.message());
        }
        m_results.append(average);
    }
    fillTable();
    redrawChart();
}

// The curve's average over the reference's: 3E-15 against 2E-15 gives 1.5, and the reference
// itself gives 1. There is no ratio without a reference, when either average is missing, or when
// the reference's isn't above zero; written as a negated comparison, that last test turns away NaN
// too.
std::optional<double> FieldWindow::ratioOf(int curve) const
{
    if (m_reference < 0 || curve >= m_results.size())
        return std::nullopt;
    const std::optional<FoldResult>& own = m_results[curve].result;
    const std::optional<FoldResult>& reference = m_results[m_reference].result;
    if (!own || !reference || !(reference->average > 0))
        return std::nullopt;
    return own->average / reference->average;
}

// Rebuilds all rows from m_results, so refold() must have run for the current curves. The table
// owns its items and deletes the old ones as new ones take their cells.
void FieldWindow::fillTable()
{
    const Qt::Alignment numbers = Qt::AlignRight | Qt::AlignVCenter;
    m_table->setRowCount(int(m_curves.size()));
    m_table->setHorizontalHeaderItem(RatioColumn,
        new QTableWidgetItem(m_reference >= 0 ? tr("%1 との比").arg(m_curves[m_reference].name) : tr("基準との比")));
    QStringList notes;
    // The largest share of fluence below a table's start among the curves, and that table's first
    // energy. Shares of 0.002 and 0.01 leave one note, with the second curve's energy and "1.00".
    double below = 0, first = 0;
    for (int c = 0; c < m_curves.size(); ++c) {
        const PlottedCurve& curve = m_curves[c];
        auto* name = new QTableWidgetItem(curve.name); // plain text
        name->setForeground(rgbColor(PaletteColor(curve.colorIndex)));
        name->setToolTip(curve.title);
        m_table->setItem(c, NameColumn, name);
        // A curve without a result keeps the no-value mark as its average and leaves the other two
        // cells empty.
        QString average = CurveReadout::NoValue, ratio, sd;
        // Empty when there is a result, so the tooltip set from it below appears only on rows that
        // failed.
        const QString& why = m_results[c].problem;
        if (const std::optional<FoldResult>& result = m_results[c].result) {
            average = CurveReadout::kermaText(result->average);
            if (const auto r = ratioOf(c))
                ratio = CurveReadout::ratioText(*r);
            if (result->sd)
                sd = CurveReadout::kermaText(*result->sd);
            if (result->above > AboveWarning)
                notes << tr("%1: フルエンスの %2 % が表の最高エネルギー %3 より上にあり、平均から除いています。")
                             .arg(curve.name, percent(result->above), mevText(curve.energies.constLast()));
            // On equal shares the earlier curve stays.
            if (result->below > below) {
                below = result->below;
                first = curve.energies.constFirst();
            }
        } else {
            notes << why;
        }
        // In the order of the columns from AverageColumn to SdColumn; the loop takes each text by
        // its distance from AverageColumn, so a change to the enum's order has to be made here as
        // well.
        const QString cells[] = { average, ratio, sd };
        for (int column = AverageColumn; column <= SdColumn; ++column) {
            auto* item = new QTableWidgetItem(cells[column - AverageColumn]);
            item->setTextAlignment(cells[column - AverageColumn] == CurveReadout::NoValue ? Qt::AlignCenter : numbers);
            item->setToolTip(why);
            m_table->setItem(c, column, item);
        }
    }
    // 1e-4 is 0.01 %, the last decimal percent() shows. Under it, or with no curves, the note
    // states the rule without figures.
    if (below >= 1e-4)
        notes << tr("表の最初のエネルギー (%1) より下では k を 1/v (E^−1/2) で延長しています (フルエンスの %2 %)。")
                     .arg(mevText(first), percent(below));
    else
        notes << tr("表の最初のエネルギーより下では k を 1/v (E^−1/2) で延長します。");
    // Put first, ahead of the note on extrapolation that is always there.
    if (m_curves.isEmpty())
        notes.prepend(tr("曲線が描画されていません。"));
    m_note->setText(notes.join(QLatin1Char('\n')));
    m_note->setAccessibleDescription(m_note->text());
}

// Draws the whole chart again from the current spectrum and curves. The layout it returns is kept
// for chartLayout() and holds for the canvas as it is now, hence the new drawing at each resize.
void FieldWindow::redrawChart()
{
    SpectrumChartContent content;
    content.spectrumName = m_spectrumLabel->text();
    content.lineEnergy = m_spectrum.lineEnergy();
    // A spectrum with a line energy has no density to sample; the content then carries only the
    // line and the curves.
    if (!content.lineEnergy) {
        // The main chart's decades, 1.0E-8 to 1.0E+2 MeV, and a group spectrum's edges.
        QVector<double> energies;
        // Ten decades of 120 steps make 1201 points, evenly spaced in the logarithm: i = 0 is
        // 1E-8, i = 120 is 1E-7 and i = 1200 is 100 MeV.
        for (int i = 0; i <= 10 * SamplesPerDecade; ++i)
            energies.append(1e-8 * std::pow(10.0, double(i) / SamplesPerDecade));
        const QVector<SpectrumGroup>& groups = m_spectrum.groups();
        if (!groups.isEmpty() && groups.size() <= MaxDrawnGroups) {
            // A point just inside and one just outside each edge make the steps upright instead of
            // slanting to the next grid point. For a group from 1 to 2 MeV they lie at 1.000000001
            // and 1.999999998 inside, 0.999999999 and 2.000000002 outside.
            for (const SpectrumGroup& group : groups)
                energies << group.low * (1 + 1e-9) << group.high * (1 - 1e-9) << group.low * (1 - 1e-9)
                         << group.high * (1 + 1e-9);
            // The edge points were added behind the grid, group by group, and have to be merged
            // into one ascending run before the densities are taken at them.
            std::sort(energies.begin(), energies.end());
        }
        content.energies = energies;
        content.densities = m_spectrum.lethargyDensity(energies);
    }
    for (const PlottedCurve& curve : m_curves)
        content.curves.append({ curve.name, PaletteColor(curve.colorIndex), curve.energies, curve.kermas });
    m_layout = DrawSpectrumChart(m_chart->canvas(), content);
}

// Built from m_results, not from the cells, whose numbers are rounded for display.
QString FieldWindow::copiedText() const
{
    if (m_curves.isEmpty())
        return QString();
    // Safe to index, as m_reference is -1 only while there are no curves.
    const QString reference = CurveReadout::columnName(m_curves[m_reference].name);
    QString text = QStringLiteral("Curve\tAverage kerma factor (Gy m²)\tRatio to %1\t1 sd (Gy m²)\n").arg(reference);
    for (int c = 0; c < m_curves.size(); ++c) {
        text += CurveReadout::columnName(m_curves[c].name);
        // These stay empty for a curve without a result. Its row still has all three tabs, so the
        // columns line up when pasted into a spreadsheet.
        QString average, ratio, sd;
        if (const std::optional<FoldResult>& result = m_results[c].result) {
            average = shortestNumberText(result->average);
            if (const auto r = ratioOf(c))
                ratio = shortestNumberText(*r);
            if (result->sd)
                sd = shortestNumberText(*result->sd);
        }
        text += QLatin1Char('\t') + average + QLatin1Char('\t') + ratio + QLatin1Char('\t') + sd + QLatin1Char('\n');
    }
    return text;
}

// With no curves it returns false and leaves the clipboard's content in place.
bool FieldWindow::copyTable()
{
    const QString text = copiedText();
    if (text.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}

// Qt sends ShortcutOverride to the focused widget before it tries the shortcuts; a widget that
// accepts it gets the key as an ordinary press. Ignoring the event and ending its delivery here
// leaves Ctrl+C to the window's copy action.
bool FieldWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chart && event->type() == QEvent::Resize)
        redrawChart();
    // Ctrl+C copies the whole table in full precision (the table's own copy
    // would take one rounded cell), and in a field with nothing selected too.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Null for the table and the chart. A field with a selection falls through, so that Ctrl+C
        // there copies the selected text as usual.
        const auto* edit = qobject_cast<QLineEdit*>(watched);
        if (watched == m_table || (edit && !edit->hasSelectedText())) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
