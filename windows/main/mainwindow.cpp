#include "mainwindow.h"

#include "appicons.h"
#include "compositiondialog.h"
#include "datarowdelegate.h"
#include "mainwindowaccess.h"
#include "optionbutton.h"
#include "resultactions.h"
#include "screenunits.h"
#include "valuereading.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using namespace Design;

// Labels in number order, so that a higher number lies on top.
// name, text, left, top, width, height, font, size, italic, text colour, background, alignment, sizes to text, sunken
const LabelDesign labelDesigns[] = {
    { "Label1", "Tissues", 960, 480, 930, 345, Times, 15.75 },
    { "Label2", "Substitutes", 3360, 480, 1380, 345, Times, 15.75 },
    { "Label3", "Density", 1560, 9840, 1335, 495, Times, 14.25, false, std::nullopt, LightCyan, Centred, false, true },
    { "Label4", "   g/cm", 4320, 9840, 1095, 495, Times, 14.25, false, std::nullopt, LightCyan, Left, false, true },
    { "Label5", "3", 5160, 9840, 105, 255, Times, 11.25 },
    { "Label6", "データファイルを選択して下さい", 480, 75, 4290, 420, Meiryo, 14.25, false, Blue, std::nullopt,
        Centred },
    { "Label7", "Label7", 1560, 9360, 3855, 495, Times, 14.25, false, std::nullopt, White, Centred, false, true },
    { "Label8", "Label8", 2880, 9840, 1455, 495, Times, 14.25, false, std::nullopt, White, Centred, false, true },
    { "Label9", "Energy", 6120, 600, 870, 345, Times, 15.75 },
    { "Label10", "MeV", 6240, 1080, 630, 345, Times, 15.75 },
    { "Label11", "Neutron", 7560, 450, 1035, 345, Times, 15.75 },
    { "Label12", "Kerma factor", 7320, 720, 1650, 345, Times, 15.75 },
    { "Label13", "Gy  m", 7750, 1080, 750, 345, Times, 15.75 },
    { "Label14", "2", 8520, 1080, 105, 255, Times, 11.25 },
    { "Label15", "Label15", 6960, 120, 1035, 345, Times, 15.75, false, Black, std::nullopt, Centred },
    { "Label16", "Label16", 10080, 120, 1020, 345, Times, 15.75, false, std::nullopt, std::nullopt, Centred },
    { "Label17", "Label17", 12120, 120, 1020, 345, Times, 15.75, false, std::nullopt, std::nullopt, Centred },
    { "Label18", "Label18", 14280, 120, 1020, 345, Times, 15.75, false, std::nullopt, std::nullopt, Centred },
    { "Label19", "Label19", 16440, 120, 1020, 345, Times, 15.75, false, std::nullopt, std::nullopt, Centred },
    { "Label20", "このデータ", 240, 9650, 1200, 360 },
};

// name, text, left, top, width, height, face, font, size
const ButtonDesign buttonDesigns[] = {
    { "Command2", "終了", 240, 10440, 975, 615, LightYellow },
    { "Command1", "OK", 2040, 10440, 2775, 615, LightYellow, Meiryo, 15.75 },
    { "Command5", "Fluvane とは", 5400, 10440, 3735, 615, LightCyan },
    { "Command4", "再描画", 14400, 9840, 2055, 615, LightYellow, Meiryo, 14.25 },
    { "Command3", "リセット", 16680, 9840, 1695, 615, LightYellow, Meiryo, 14.25 },
    { "Command6", "中性子のエネルギー分類", 14400, 10560, 3975, 495, LightCyan },
};

struct OptionDesign {
    const char* name;
    const char* text;
    int left, top, width, height; // twips, in the group box
    std::optional<quint32> textColor;
};
const OptionDesign optionDesigns[] = {
    { "Option1", "赤", 240, 480, 855, 375, 0xFF0000 },
    { "Option2", "青", 1320, 480, 975, 375, 0x0000FF },
    { "Option3", "濃緑", 2400, 360, 1095, 615, 0x008000 },
    { "Option4", "黒", 3600, 480, 975, 375, std::nullopt },
};

struct BoxDesign {
    int left, top, width, height;
};
constexpr BoxDesign File1Box { 240, 840, 2415, 8370 };
constexpr BoxDesign File2Box { 2880, 840, 2535, 8370 };
constexpr BoxDesign List1Box { 5760, 1440, 3255, 8325 };
constexpr BoxDesign Picture1Box { 9240, 600, 9135, 9135 };
constexpr BoxDesign Picture2Box { 8160, 9840, 495, 495 };
constexpr BoxDesign Frame1Box { 9360, 9840, 4815, 1215 };
constexpr int ClientWidth = 18600;
constexpr int ClientHeight = 11250;

QRect twips(const BoxDesign& box) { return ScreenUnits::twipsRect(box.left, box.top, box.width, box.height); }

}

const QString Form1::DataADirectory = QStringLiteral("Data-A") + QDir::separator();
const QString Form1::DataBDirectory = QStringLiteral("Data-B") + QDir::separator();

Form1::Form1(ViewState& state, QWidget* parent)
    : Form1(state, locateDataFolders(QString()), parent)
{
}

Form1::Form1(ViewState& state, const DataLocation& tables, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_tables(tables)
    , m_tissuesPrefix(tables.tissuesDir + QDir::separator())
    , m_substitutesPrefix(tables.substitutesDir + QDir::separator())
{
    applyWindowDesign(this, { "Form1", " Fluvane", 12, ClientWidth, ClientHeight, false });
    createControls();
    setTabOrderChain();
    connectHandlers();
    Form_Load();
    centreOnScreen(this);
    // Saving and copying: the window owns the actions.
    auto* results = new ResultActions({ Picture1, List1, &m_state, [this] { return Label15->text(); } }, this);
    // The file lists' context menu: tables made from a composition, and any
    // table file opened (also Ctrl+O and dropped files).
    new CompositionActions(
        { File1, File2, m_tables.userSubstitutesDir, m_tables.source == DataLocation::Source::Installed,
            [this](const QString& path) { selectFile2Entry(path); }, [this] { chooseTables(); } },
        this);
    setAcceptDrops(true);
    // Values at the pointer, at typed energies, and ratios of the curves; the
    // chart's menu takes their entries after those of the results.
    auto* reading = new ValueReading({ this, Picture1, &m_state, results });
    connect(this, &Form1::curvesChanged, reading, &ValueReading::curvesChanged);
    // A plot, Redraw or Reset frees and makes many short-lived blocks (the
    // data list's rows, the curve's drawing, the painters' buffers); a second
    // after the last of them the free pages of the heap go back to the system,
    // so that the window's resident size follows the curves it holds.
    m_heapTrim.setSingleShot(true);
    m_heapTrim.setInterval(HeapTrimDelayMs);
    connect(&m_heapTrim, &QTimer::timeout, this, [] {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
    connect(this, &Form1::curvesChanged, &m_heapTrim, qOverload<>(&QTimer::start));
    prepareMainWindowAccess(*this);
}

void Form1::createControls()
{
    CaptionLabel** labels[] = { &Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9,
        &Label10, &Label11, &Label12, &Label13, &Label14, &Label15, &Label16, &Label17, &Label18, &Label19, &Label20 };

    const QFont listFont = uiFont(FontNames::Meiryo, 11.25);
    File1 = new FileList(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setFont(listFont);
    File1->setGeometry(twips(File1Box));
    File2 = new FileList(this);
    File2->setObjectName(QStringLiteral("File2"));
    File2->setFont(listFont);
    File2->setGeometry(twips(File2Box));

    List1 = new ClickList(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(uiFont(FontNames::MsPGothic, 14.25));
    List1->setGeometry(twips(List1Box));
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setItemDelegate(new DataRowDelegate(List1));
    // The design's sunken border, one pixel wide as the style's own frame, so
    // that only the border's shading changes, never the rows inside.
    for (QFrame* list : std::initializer_list<QFrame*> { File1, File2, List1 }) {
        list->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        list->setLineWidth(1);
    }

    Picture1 = new ChartView(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFont(uiFont(FontNames::TimesNewRoman, 15.75));
    Picture1->setGeometry(twips(Picture1Box));
    Picture1->setFocusPolicy(Qt::TabFocus);

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(twips(Picture2Box));
    Picture2->setPixmap(fluvaneBadge());
    Picture2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture2->setBackgroundRole(QPalette::Base);
    Picture2->setAutoFillBackground(true);
    Picture2->setFocusPolicy(Qt::NoFocus); // a picture: nothing to do there by keyboard

    Frame1 = new QGroupBox(tr("描 画 色"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(Frame1Box));
    QRadioButton** options[] = { &Option1, &Option2, &Option3, &Option4 };
    const QFont optionFont = uiFont(FontNames::Meiryo, 14.25);
    for (size_t i = 0; i < std::size(optionDesigns); ++i) {
        const OptionDesign& design = optionDesigns[i];
        auto* option = new OptionButton(tr(design.text), Frame1);
        option->setObjectName(QString::fromLatin1(design.name));
        option->setFont(optionFont);
        option->setGeometry(ScreenUnits::twipsRect(design.left, design.top, design.width, design.height));
        // A translated name wider than its box widens it to the right, up to the
        // next option or the group box's edge; the Japanese names fit as designed.
        const int room = (i + 1 < std::size(optionDesigns) ? ScreenUnits::twipsToPixels(optionDesigns[i + 1].left)
                                                           : Frame1->contentsRect().right())
            - option->x();
        if (option->sizeHint().width() > option->width())
            option->resize(std::min(option->sizeHint().width(), room), option->height());
        if (design.textColor)
            option->setTextColor(*design.textColor);
        *options[i] = option;
    }

    QPushButton** buttons[] = { &Command2, &Command1, &Command5, &Command4, &Command3, &Command6 };
    makeControls(this, buttons, buttonDesigns);
    Command2->setToolTip(QStringLiteral("   ---  bye  ---   "));

    // Labels last: they lie over nothing but each other.
    makeControls(this, labels, labelDesigns);
    // The raised "3" stands on the light cyan box of "   g/cm".
    Label5->setReadableOn(LightCyan);
}

void Form1::setTabOrderChain()
{
    QWidget* order[] = { File1, File2, Command1, Command2, List1, Picture1, Command3, Option1, Option2, Option3,
        Option4, Command4, Command5, Picture2, Command6 };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    File1->setFocus();
}

void Form1::connectHandlers()
{
    connect(File1, &FileList::userClicked, this, &Form1::File1_Click);
    connect(File2, &FileList::userClicked, this, &Form1::File2_Click);
    connect(List1, &ClickList::userClicked, this, &Form1::List1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::explanationRequested);
    connect(Command6, &QPushButton::clicked, this, &Form1::classificationRequested);
    connect(Option1, &QRadioButton::clicked, this, &Form1::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form1::Option2_Click);
    connect(Option3, &QRadioButton::clicked, this, &Form1::Option3_Click);
    connect(Option4, &QRadioButton::clicked, this, &Form1::Option4_Click);
    connect(Picture1, &ChartView::pointerMoved, this, &Form1::Picture1_MouseMove);
}

namespace {

// The local files a drag carries; none when it carries anything else.
QStringList droppedFiles(const QMimeData* mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

}

void Form1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // Once the drop has ended: a refusal's message box is modal.
    QTimer::singleShot(0, this, [this, files] {
        for (const QString& file : files)
            openTable(file);
    });
}

void Form1::chooseTables()
{
    const QStringList files
        = QFileDialog::getOpenFileNames(this, tr("表を開く"), QString(), tr("表 (*.csv);;すべてのファイル (*)"));
    for (const QString& file : files)
        openTable(file);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The start window is hidden for good by now; closing the main window
    // ends the process as "終了" does rather than leave it running unseen.
    event->accept();
    Command2_Click();
}
