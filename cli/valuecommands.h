// The subcommands that read values off tables: `value` and `ratio`.
#pragma once

#include "commandline.h"

namespace CommandLine {

// fluvane value TABLE ENERGY...: one line "ENERGY<TAB>KERMA" per energy.
Subcommand valueSubcommand();

// fluvane ratio TABLE REFERENCE: one line "ENERGY<TAB>RATIO" per energy of TABLE.
Subcommand ratioSubcommand();

}
