#pragma once

#include "generators/PatchRun.h"

namespace vexlor
{
// The cabling stage of a random patch, in both modes, on a graph without cables: turns the
// oscillators (or, without any, the first noise source) into voices with pitch, modulation, a gate
// or filter and an envelope with its trigger, adds the filter, spectral and shift stages, routes the
// voices to the output through the panner, the mixer or straight to the bridge, adds the delay and
// reverb sends and, in a fresh patch, scatters extra modulation. Every decision is drawn from the
// run's generator, scaled by its density. Returns the voice outputs: where each patched voice's
// chain ends.
std::vector<PortRef> cableRandomPatch (PatchRun& run);
} // namespace vexlor
