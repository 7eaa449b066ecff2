// `fluvane mix` as a process of its own, for the tests: the arguments after
// the program name go to the command. With FLUVANE_TEST_ELEMENTS=DIR it uses
// the fixture tables DIR/kerma-elements-fixture.tsv and
// DIR/kerma-elements-cov-fixture.tsv instead of the compiled-in ones.
#include "elementtable.h"
#include "mixcommand.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    std::optional<ElementTable> fixture;
    const QString dir = qEnvironmentVariable("FLUVANE_TEST_ELEMENTS");
    if (!dir.isEmpty()) {
        QFile factors(dir + QStringLiteral("/kerma-elements-fixture.tsv"));
        QFile covariance(dir + QStringLiteral("/kerma-elements-cov-fixture.tsv"));
        auto read = ElementTable::read(factors, factors.fileName(), covariance, covariance.fileName());
        if (auto* error = std::get_if<ElementTableError>(&read)) {
            err << error->message() << "\n";
            return 3;
        }
        fixture = std::get<ElementTable>(std::move(read));
    }
    return runMixCommand(app.arguments().mid(1), out, err, fixture ? &*fixture : nullptr,
        fixture ? QStringList { QStringLiteral("Na"), QStringLiteral("Ar") } : undeterminedElements());
}
