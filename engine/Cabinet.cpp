#include "engine/VexlorProcessor.h"

static const char* const defaultCabinetModules = "midi,osc1,osc2,osc3,envA,envB,lpgA,lpgB,fltA,spcA,dlyA,revA,souA,out,seq,kbd,rotA";

void VexlorProcessor::ensureCabinetState()
{
    auto cabinet = parameters.state.getOrCreateChildWithName ("CABINET", nullptr);
    if (! cabinet.hasProperty ("size"))
        cabinet.setProperty ("size", 24, nullptr);
    if (! cabinet.hasProperty ("modules"))
        cabinet.setProperty ("modules", defaultCabinetModules, nullptr);
}

void VexlorProcessor::syncCabinetToGraph()
{
}
