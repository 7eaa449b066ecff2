// Cases that hold only for a user whom file permissions bind: a file without
// read permission cannot be opened, a read-only folder or file cannot be
// written. Root reads and writes through permission bits, so as root such a
// case runs again in a child process of the same test binary, under the
// unprivileged user and group 65534, and the child's verdict is the case's.
// As any other user the case runs in this process, as it is.
//
// The child runs with its own home, settings and temporary folders, owned by
// that user; it needs to be able to run the test binary from where it is.
#pragma once

#include <sys/types.h>

namespace Unprivileged {

constexpr uid_t User = 65534;
constexpr gid_t Group = 65534;

// Whether permission cases must be handed to a child: this process is root.
bool runsAsRoot();

// Runs the current test function with its current data row in a child under
// User and Group, and passes, fails or skips the current case as the child
// did, with the child's output in the message. Skips, saying what is needed,
// when no such child can be started.
void runCurrentCaseInChild();

}

// At the top of a permission case (or of its rows that need it): as root, the
// case runs as the unprivileged user in a child, and the test function returns
// here with the child's verdict.
#define FLUVANE_RUN_UNPRIVILEGED()                                                                                     \
    do {                                                                                                               \
        if (Unprivileged::runsAsRoot()) {                                                                              \
            Unprivileged::runCurrentCaseInChild();                                                                     \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)
