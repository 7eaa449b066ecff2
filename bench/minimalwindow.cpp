// The yardstick of the start-up benchmark: a window with a label and a button,
// whose button opens a second such window.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QWidget* makeWindow(const QString& title)
{
    auto* window = new QWidget;
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QStringLiteral("A minimal window"), window));
    auto* button = new QPushButton(QStringLiteral("OK"), window);
    button->setObjectName(QStringLiteral("Command1"));
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, [] { makeWindow(QStringLiteral("Second"))->show(); });
    return window;
}

}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    makeWindow(QStringLiteral("First"))->show();
    return QApplication::exec();
}
