// The numbers behind the crosshair: where a tabulated point stands, and which
// point lies nearest to a pointer x. Each step that cannot be computed (an
// empty, zero or negative slot, a slot outside the table, a result that is not
// finite) gives no value, so the handlers can stop where it happens.
#pragma once

#include "viewstate.h"

#include <optional>

namespace Crosshair {

// Search x of a slot: ln(E) + 18.421.
std::optional<double> searchX(const ViewState& state, int slot);
// y of a slot: ln(K) - ln(1.0E-20).
std::optional<double> pointY(const ViewState& state, int slot);
// The slot nearest to the pointer x: a forward search on single-rounded search
// x values, then the nearer of the slot found and its predecessor by double
// distances, ties to the right. No value where a step fails.
std::optional<int> nearestSlot(const ViewState& state, float pointerX);

}
