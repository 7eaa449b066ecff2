/*
 * Places table slots on logarithmic axes and finds the slot nearest a pointer. Both coordinates
 * pass through slotLog, which refuses unusable slots, and the search builds on searchX alone.
 */
#include "crosshair.h"

#include <cmath>

namespace Crosshair {

namespace {

    // The logarithm of a slot's value; an empty slot counts as 0, which has none.
    std::optional<double> slotLog(const Table& table, int slot)
    {
        if (slot < 0 || slot >= TableSlotCount)
            return std::nullopt;
        const double value = table[size_t(slot)].value_or(0.0);
        // Written as a negation so that NaN is refused too.
        if (!(value > 0.0) || !std::isfinite(value))
            return std::nullopt;
        return std::log(value);
    }

    std::optional<double> finite(double v) { return std::isfinite(v) ? std::optional<double>(v) : std::nullopt; }

}

std::optional<double> searchX(const ViewState& state, int slot)
{
    static constexpr double searchOffset = 18.421;
    const auto l = slotLog(state.EnergyTable, slot);
    return l ? finite(*l + searchOffset) : std::nullopt;
}

std::optional<double> pointY(const ViewState& state, int slot)
{
    static const double kermaLogOrigin = std::log(1.0E-20);
    const auto l = slotLog(state.KermaTable, slot);
    return l ? finite(*l - kermaLogOrigin) : std::nullopt;
}

std::optional<int> nearestSlot(const ViewState& state, float pointerX)
{
    // Starts at 1 so that a predecessor slot exists.
    int slot = 1;
    for (;;) {
        const auto x = searchX(state, slot);
        if (!x)
            return std::nullopt;
        // Needs ascending energies: it stops at the first x past the pointer.
        if (!(float(*x) <= pointerX))
            break;
        ++slot;
    }
    const auto found = searchX(state, slot);
    const auto before = searchX(state, slot - 1);
    if (!found || !before)
        return std::nullopt;
    const double px = pointerX;
    const double da = std::fabs(px - *found);
    const double db = std::fabs(px - *before);
    // With x 10 and 11, a pointer at 10.4 gives da 0.6 and db 0.4: the earlier slot.
    return da > db ? slot - 1 : slot;
}

}
