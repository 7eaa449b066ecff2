// What a pointer sweep over the chart leaves on the screen, for comparing two
// builds pixel for pixel: the main window with Muscle plotted, the pointer
// swept over the chart one pixel column at a time, and after every fifth move
// the window as the screen shows it (read back from the window system) saved
// as PNG, beside the same window painted from scratch. Run under X to read
// the real screen.
//   pointerscreens OUT_DIR            writes the images
//   pointerscreens --compare A B      compares two such folders
#include "chartunits.h"
#include "mainwindow.h"
#include "screenunits.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// The smallest rectangle holding every pixel in which two images differ.
QRect differingPixels(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            if (p[x] != q[x])
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage screenOf(QWidget* window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

int compare(const QString& a, const QString& b)
{
    const QStringList names = QDir(a).entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name);
    int differing = 0;
    for (const QString& name : names) {
        const QImage x = QImage(a + u'/' + name).convertToFormat(QImage::Format_RGB32);
        const QImage y = QImage(b + u'/' + name).convertToFormat(QImage::Format_RGB32);
        if (x.isNull() || y.isNull() || x != y) {
            const QRect box = differingPixels(x, y);
            std::printf(
                "differs: %s, pixels in %d,%d %dx%d\n", qPrintable(name), box.x(), box.y(), box.width(), box.height());
            ++differing;
        }
    }
    std::printf("%lld images compared, %d differ\n", static_cast<long long>(names.size()), differing);
    return names.isEmpty() || differing ? 1 : 0;
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--compare")
        return compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: pointerscreens OUT_DIR | --compare A B\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QApplication::setStyle(QStringLiteral("Fusion"));
    installFontSubstitutes();
    QDir::setCurrent(QStringLiteral(FLUVANE_SOURCE_DIR));

    ViewState state;
    Form1 form(state);
    form.move(0, 0);
    form.show();
    form.activateWindow(); // selections are drawn in the active window's colours
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowActive(&form))
        return 1;
    const auto found = form.File1->findItems(QStringLiteral("Muscle.csv"), Qt::MatchExactly);
    if (found.isEmpty())
        return 1;
    form.File1->setSelectedIndex(form.File1->row(found.first()));
    form.File1_Click();
    form.Command1_Click();
    QTest::qWait(200);

    const QSizeF client(form.Picture1->contentsRect().size());
    const float y = ChartUnits::toSingle(ChartUnits::deviceToChart(QPointF(0, client.height() / 2), client).y());
    int saved = 0, mismatched = 0;
    for (int px = 0; px < int(client.width()); ++px) {
        const float x = ChartUnits::toSingle(ChartUnits::deviceToChart(QPointF(px + 0.5, 0), client).x());
        form.Picture1_MouseMove(Qt::NoButton, Qt::NoModifier, x, y);
        QCoreApplication::processEvents();
        if (px % 5 != 0)
            continue;
        QTest::qWait(20); // the window system has drawn what it was sent
        const QImage screen = screenOf(&form);
        const QImage fresh = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (screen.size() != fresh.size() || screen != fresh) {
            const QRect box = differingPixels(screen, fresh);
            std::printf("move %d: the screen differs from a fresh paint in %d,%d %dx%d\n", px, box.x(), box.y(),
                box.width(), box.height());
            ++mismatched;
        }
        screen.save(out + QStringLiteral("/move-%1.png").arg(px, 4, 10, QLatin1Char('0')));
        ++saved;
    }
    std::printf("%d screens saved; %d differ from the window painted from scratch\n", saved, mismatched);
    return 0;
}
