// libFuzzer target: the input goes through the spectrum-file parser, and its
// first line through the parser of typed forms. A result must be a spectrum
// whose groups are positive, rising and apart, and whose fold over a small
// curve is a finite positive average with shares that add up; an error must
// have a message and a line and field inside the input.
#include "fluence.h"
#include "fold.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_fluence: %s\n", what);
        std::abort();
    }
}

const KermaCurve& curve()
{
    static const KermaCurve c
        = std::get<KermaCurve>(KermaCurve::make({ 2.53e-8, 1e-3, 1.0, 29.0 }, { 2.7e-17, 1e-16, 3e-15, 7e-15 }));
    return c;
}

void check(const std::variant<Spectrum, SpectrumError>& parsed, int lines, int fields)
{
    if (const auto* error = std::get_if<SpectrumError>(&parsed)) {
        require(!error->message().isEmpty(), "empty message");
        require(error->line >= 0 && error->line <= lines, "line outside the input");
        require(error->field >= 0 && error->field <= fields, "field out of range");
        return;
    }
    const Spectrum& s = std::get<Spectrum>(parsed);
    bool positive = s.form() != SpectrumForm::Groups;
    double lastHigh = 0;
    for (const SpectrumGroup& g : s.groups()) {
        require(g.low > 0 && g.high > g.low && std::isfinite(g.high), "group energies");
        require(g.fluence >= 0 && std::isfinite(g.fluence), "group fluence");
        require(g.low >= lastHigh, "groups overlap or are not sorted");
        lastHigh = g.high;
        positive = positive || g.fluence > 0;
    }
    require(positive, "no positive fluence accepted");
    const auto folded = fold(curve(), s);
    if (const auto* r = std::get_if<FoldResult>(&folded)) {
        require(std::isfinite(r->average) && r->average > 0, "average not positive");
        require(r->covered > 0 && r->covered <= 1 && r->above >= 0, "shares out of range");
        require(std::fabs(r->covered + r->above - 1) < 1e-9, "shares do not add up");
    } else {
        require(std::get<FoldError>(folded).kind == FoldError::Kind::AllAbove, "unexpected fold error");
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const int lines = int(bytes.count('\n') + bytes.count('\r')) + 1;
    check(parseSpectrumFile(bytes, QStringLiteral("input")), lines, 3);
    const QString first = QString::fromUtf8(bytes.left(256)).section(u'\n', 0, 0);
    check(parseSpectrumForm(first), 0, int(first.count(u',')) + 2);
    return 0;
}
