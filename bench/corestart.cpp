// The yardstick of the subcommands' start-up: a trivial Qt Core program that
// prints one line, as `fluvane --version` does.
#include <QString>

#include <cstdio>

int main()
{
    const QString line = QStringLiteral("fluvane 0.1");
    std::printf("%s\n", qPrintable(line));
    return 0;
}
