// Preloaded (LD_PRELOAD) into the viewer by the start-up benchmark, once: it
// writes the start window's size and every label and button on it (place,
// size, font as QFont::toString() gives it, text, the font's hinting) to the file that
// START_WINDOW_LAYOUT names, one per line with tab-separated fields, and ends
// the process. `fontmatched` draws the same texts in the same fonts.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

QString field(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

QString line(const char* kind, const QWidget* w, const QString& text)
{
    const QRect g = w->geometry();
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\n")
        .arg(QLatin1String(kind))
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(field(w->font().toString()), field(w->objectName()), field(text))
        .arg(int(w->font().hintingPreference()));
}

void writeLayout()
{
    QWidget* start = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("Form2"))
            start = window;
    QFile out(QString::fromLocal8Bit(qgetenv("START_WINDOW_LAYOUT")));
    if (!start || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::_Exit(3);
    QString text = QStringLiteral("window\t%1\t%2\t%3\n")
                       .arg(start->width())
                       .arg(start->height())
                       .arg(field(start->windowTitle()));
    for (const QWidget* w : start->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            text += line("label", w, label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            text += line("button", w, button->text());
    }
    out.write(text.toUtf8());
    out.close();
    std::_Exit(out.error() == QFile::NoError ? 0 : 3);
}

void atStart()
{
    QTimer::singleShot(0, [] { writeLayout(); });
}

}

Q_COREAPP_STARTUP_FUNCTION(atStart)
