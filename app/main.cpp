// The viewer's process: the application, the look of its controls, the fonts,
// and the start window.
#include "appwindows.h"
#include "screenunits.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // One style everywhere, so that the coloured button faces look the same.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Hidden windows (the start window after OK, the information windows) stay;
    // the process ends only by Exit, "終了" or the close box of the start or main window.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();

    AppWindows windows(processViewState());
    return QApplication::exec();
}
