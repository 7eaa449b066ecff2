/*
 * Holds the process's one shared state, built on first use.
 */
#include "viewstate.h"

ViewState& processViewState()
{
    static ViewState state;
    return state;
}
