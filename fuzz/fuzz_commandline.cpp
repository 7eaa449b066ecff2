// libFuzzer target: the input, split at line ends into arguments, runs the
// command line as `fluvane value LUNG ARGS...` (first byte even) or as the
// viewer's own options (first byte odd), without any process or window. The
// exit status and the two outputs must agree: 0 with nothing on standard
// error, 2 with a message and nothing on standard output; a value run prints
// one line "ENERGY<TAB>KERMA" per energy given.
#include "commandline.h"
#include "energylist.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_commandline: %s\n", what);
        std::abort();
    }
}

void checkAgreement(const CommandLine::Output& o)
{
    require(o.status == 0 || o.status == 2, "exit status neither 0 nor 2");
    if (o.status == 0)
        require(o.err.isEmpty(), "standard error written on success");
    else
        require(o.out.isEmpty() && !o.err.isEmpty(), "failure with output, or without a message");
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool viewer = data[0] & 1;
    QStringList arguments
        = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(u'\n');
    if (viewer) {
        // Subcommands other than value would read fuzzer-chosen paths; the value mode covers them.
        if (!arguments.isEmpty() && CommandLine::findSubcommand(arguments.constFirst()))
            return 0;
        const CommandLine::Dispatch d = CommandLine::dispatch(QStringList { QStringLiteral("fluvane") } + arguments);
        if (!d.viewer)
            checkAgreement(d.output);
        return 0;
    }

    const CommandLine::Dispatch d = CommandLine::dispatch(
        QStringList { QStringLiteral("fluvane"), QStringLiteral("value"), QStringLiteral(LUNG_TABLE) } + arguments);
    require(!d.viewer, "a subcommand started the viewer");
    checkAgreement(d.output);
    if (d.output.status != 0 || arguments.contains(QStringLiteral("-h"))
        || arguments.contains(QStringLiteral("--help")))
        return 0;
    qsizetype energies = 0;
    for (const QString& a : arguments)
        energies += parseEnergyList(a).energies.size();
    const QList<QByteArray> lines = d.output.out.split('\n');
    require(lines.size() == energies + 1 && lines.constLast().isEmpty(), "not one line per energy");
    for (qsizetype i = 0; i < energies; ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        require(fields.size() == 2, "a line is not ENERGY<TAB>KERMA");
        bool ok = false;
        const double kerma = fields[1].toDouble(&ok);
        require(ok && kerma > 0 && std::isfinite(kerma), "kerma not a positive number");
    }
    return 0;
}
