// libFuzzer target: the input, as UTF-8 text, goes through the typed energy
// list parser. A list read must hold positive finite numbers that read back
// from their printed text; a refused list must point at a token that is in
// the text where it says, with everything before that token readable.
#include "energylist.h"
#include "shortestnumber.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_energylist: %s\n", what);
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const EnergyList list = parseEnergyList(text);
    if (list.ok()) {
        require(!list.energies.isEmpty(), "a list read holds no energy");
        QString printed;
        for (const double e : list.energies) {
            require(e > 0 && std::isfinite(e), "energy not positive and finite");
            printed += shortestNumberText(e) + u',';
        }
        const EnergyList again = parseEnergyList(printed);
        require(again.ok() && again.energies == list.energies, "printed energies do not read back");
        return 0;
    }

    const EnergyListError& e = *list.error;
    require(list.energies.isEmpty(), "a refused list kept energies");
    const QString message = e.message();
    require(!message.isEmpty(), "empty message");
    for (const QChar c : message)
        require(c.unicode() >= 0x20 && c.unicode() != 0x7F, "control character in the message");
    if (e.kind == EnergyListError::Kind::Empty) {
        require(e.line == 0 && e.token.isEmpty(), "an empty list with a place");
        return 0;
    }
    require(e.line >= 1 && e.column >= 1, "no place");
    require(e.offset >= 0 && e.length > 0 && e.offset + e.length <= text.size(), "place outside the text");
    require(text.mid(e.offset, e.length) == e.token, "token not where the place says");
    require(e.column <= e.offset + 1, "column beyond the offset");
    // The first bad token is the first: the text before it reads, or holds no number.
    const EnergyList before = parseEnergyList(text.left(e.offset));
    require(before.ok() || before.error->kind == EnergyListError::Kind::Empty, "an earlier token was bad");
    return 0;
}
