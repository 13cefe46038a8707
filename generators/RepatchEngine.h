#pragma once

#include "engine/CabinetLayout.h"
#include "engine/ModuleGraph.h"
#include "generators/PatchRun.h"
#include <set>

// The last cabling pass of a re-patch. After the cabling stage has rebuilt the oscillator voices,
// it turns idle modules into voices fed from an existing audio chain and sent to the bridge, wires
// modulation from the control outputs to the control inputs that are worth moving, lets the
// envelopes that serve as modulation run freely, and stacks extra modulation. Its own cable list
// starts as the graph's and never passes maxCables; it refuses self-patches, duplicates and gate
// cables that would close a loop.
class RepatchEngine
{
public:
    static constexpr int maxCables = 192;

    RepatchEngine (VexlorProcessor& processor, juce::Random& generator, const CabinetLayout& layout, float density,
                   float stack, float melodic, bool allModules, bool midiOK, bool reverbOK, bool delayOK,
                   const vexlor::HeldKnobSet& held);

    // Runs the whole pass; returns the number of voices it made.
    int run();

    bool addCable (vexlor::PortRef output, vexlor::PortRef input);
    bool isReachable (int fromModule, int toModule) const; // along cables, source to destination
    void setParameter (const juce::String& id, float value); // in the parameter's units; held ids stay
    bool moduleHasType (int module, const juce::String& code) const;
    int inputUseCount (vexlor::PortRef input) const;
    bool isJackUsed (int module) const; // some audio input of the module has a cable

    bool patchVoice (int module);
    bool patchModulation (vexlor::PortRef target, bool stacked);
    void prepareModulationSource (vexlor::PortRef source);

    const std::vector<vexlor::Cable>& getCables() const noexcept { return cables; }
    const std::vector<int>& getModules() const noexcept { return modules; }

private:
    void shuffleInts (std::vector<int>& items);
    void shuffleIntPairs (std::vector<vexlor::PortRef>& items);

    void collectSources();
    void collectTargets();
    void connectIdleModules();
    void stackModulation();

    bool touchesCable (int module) const;
    int fanOut (vexlor::PortRef output) const;
    bool isCabled (vexlor::PortRef output, vexlor::PortRef input) const;
    const vexlor::Port* outputPort (vexlor::PortRef output) const;
    const vexlor::Port* inputPort (vexlor::PortRef input) const;
    bool isPitchInput (vexlor::PortRef input) const;
    bool isPitchSource (vexlor::PortRef output) const;
    bool canFeedGate (vexlor::PortRef output, vexlor::PortRef gateInput) const;
    float rawValue (const juce::String& id, float missing) const;
    juce::String keyOf (int module) const;

    VexlorProcessor* processor;
    juce::Random* generator;
    float density;
    float stack;
    float melodic;
    bool allModules;
    const vexlor::HeldKnobSet* held;
    int voiceCount = 0;
    std::vector<int> modules;
    std::vector<vexlor::Cable> cables;
    std::vector<vexlor::PortRef> sources;
    std::vector<vexlor::PortRef> targets;
    std::set<vexlor::PortRef> prepared;
};
