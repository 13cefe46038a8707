#pragma once

#include "engine/CabinetLayout.h"
#include <array>

namespace vexlor::test
{
// Every rackable module type, by the key of one instance and its bay: the six two-bay types and
// twelve of the one-bay ones fill the 24 bays, the last two one-bay types come in a second round.
// The program computer is the sidebar's panel, shown in both.
inline const std::array<CabinetLayout, 2> everyModuleTypeRounds {
    CabinetLayout {
        { "kbd", 0 }, { "seq", 2 }, { "rotA", 4 }, { "spcA", 6 }, { "rtrA", 8 }, { "loopA", 10 },
        { "midi", 12 }, { "out", 13 }, { "osc1", 14 }, { "twsA", 15 }, { "envA", 16 }, { "lpgA", 17 },
        { "fltA", 18 }, { "shfA", 19 }, { "dlyA", 20 }, { "revA", 21 }, { "souA", 22 }, { "penA", 23 },
    },
    CabinetLayout { { "mmA", 0 }, { "mixA", 1 } },
};
} // namespace vexlor::test
