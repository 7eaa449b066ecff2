// The font-matched yardstick of the start-up benchmark: a window of the start
// window's size with its labels and buttons, each text in its place and in the
// font the viewer draws it with, read from the file FONT_MATCHED_LAYOUT names
// (written by the `startwindowlayout` helper). The button "Command1" opens a
// second such window. What it costs to start is what the start window's texts
// and fonts cost, without the viewer's own work.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdio>

namespace {

QString unescaped(const QString& field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == QLatin1Char('\\') && i + 1 < field.size()) {
            const QChar next = field[++i];
            out += next == QLatin1Char('t') ? QChar(u'\t') : next == QLatin1Char('n') ? QChar(u'\n') : next;
        } else {
            out += field[i];
        }
    }
    return out;
}

QStringList layoutLines()
{
    QFile in(QString::fromLocal8Bit(qgetenv("FONT_MATCHED_LAYOUT")));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QWidget* makeWindow(const QStringList& lines)
{
    auto* window = new QWidget;
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.value(0) == QLatin1String("window") && f.size() >= 4) {
            window->resize(f[1].toInt(), f[2].toInt());
            window->setWindowTitle(unescaped(f[3]));
            continue;
        }
        if (f.size() < 8)
            continue;
        QWidget* w = nullptr;
        if (f[0] == QLatin1String("label")) {
            w = new QLabel(unescaped(f[7]), window);
        } else {
            auto* button = new QPushButton(unescaped(f[7]), window);
            if (f[6] == QLatin1String("Command1"))
                QObject::connect(button, &QPushButton::clicked, [lines] { makeWindow(lines)->show(); });
            w = button;
        }
        w->setObjectName(unescaped(f[6]));
        QFont font;
        font.fromString(unescaped(f[5]));
        if (f.size() > 8)
            font.setHintingPreference(QFont::HintingPreference(f[8].toInt()));
        w->setFont(font);
        w->setGeometry(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
    }
    return window;
}

}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList lines = layoutLines();
    if (lines.isEmpty()) {
        std::fprintf(stderr, "fontmatched: FONT_MATCHED_LAYOUT names no layout\n");
        return 2;
    }
    makeWindow(lines)->show();
    return QApplication::exec();
}
