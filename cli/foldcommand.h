// The subcommand that averages kerma factors over a neutron field: `fold`.
#pragma once

#include "commandline.h"

namespace CommandLine {

// fluvane fold --spectrum SPECTRUM [--reference TABLE] [--uncertainty] [--header] TABLE...:
// one line "TITLE<TAB>KERMA[<TAB>RATIO][<TAB>SD]" per table, after "#" comment lines.
Subcommand foldSubcommand();

}
