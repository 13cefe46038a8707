#pragma once

#include "engine/CabinetLayout.h"
#include "engine/LayoutTemplates.h"
#include "engine/ModuleDirectory.h"
#include "engine/ModuleGraph.h"
#include "engine/OutputFade.h"
#include "engine/UndoHistory.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>

namespace vexlor
{
class Translator;
class Bridge;
class WaveformReactor;
class ThrusterArray;
class IrisGate;
class TimeRift;
class VoidChamber;
class UncertaintyDrive;
class FlightPath;
class ContactPlate;
class Conflux;
class VectorField;
class MemoryCore;
class WarpCore;
class Doppler;
class Prism;
class Pulsar;
class Bulkhead;
class FlightComputer;
class Orbit;
class Spectra;
} // namespace vexlor

// The instances of one module type: graph indices and typed pointers, in instance order. The
// graph owns the modules and never removes one, so the pointers stay valid.
template <typename ModuleType, int count>
struct ModulePoolRefs
{
    static constexpr int size = count;
    std::array<int, (size_t) count> index {};
    std::array<ModuleType*, (size_t) count> module {};
};

// The plug-in's processor and the owner of the whole patch: the parameter state, the module graph
// with every module instance, the directory, the undo history and the program-slot timers.
//
// Threads. The state tree and the graph are edited on the message thread only, and every edit
// holds the patch lock from its start to its end: the processor's own edits take it at their
// entry (PatchEdit), and whatever else writes the tree does so through setStateProperty. A host
// may call the state calls from any thread. getStateInformation takes its copy under the patch
// lock and writes nothing. setStateInformation and setCurrentProgram called from another thread
// hand their work to the message thread, which does it whole before any later edit; until then
// getStateInformation returns the state that was set. The audio thread never takes the patch lock,
// only the graph's spin lock.
class VexlorProcessor : public juce::AudioProcessor,
                        private juce::AsyncUpdater
{
public:
    VexlorProcessor();
    ~VexlorProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "KZTA 500-V"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    bool supportsMPE() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // The patch lock and the pending host calls with it, held by every edit (see above): on the
    // message thread a state or program that a host handed over is applied first.
    class PatchEdit
    {
    public:
        explicit PatchEdit (VexlorProcessor& processor);

    private:
        const juce::ScopedLock lock;
        JUCE_DECLARE_NON_COPYABLE (PatchEdit)
    };

    // The state tree's root properties, written from outside the processor's own edits (the
    // editor's settings, the tools' options, the library's names) as an edit.
    void setStateProperty (const juce::Identifier& key, const juce::var& value);
    void removeStateProperty (const juce::Identifier& key);

    //==============================================================================
    // Change notifications: called at once on the message thread, posted from any other.
    std::function<void()> onCablesChanged;
    std::function<void()> onCabinetChanged;
    void notifyCablesChanged();
    void notifyCabinetChanged();

    //==============================================================================
    // Module directory and parameter ids.
    int moduleIndexForName (const juce::String& key) const;
    juce::String moduleNameAt (int index) const;
    juce::String moduleNameForParameter (const juce::String& parameterId) const;
    // The listed module that owns the parameter, else empty: osc1 listed without osc12 does not
    // own osc12's knobs.
    juce::String owningModuleAmong (const juce::String& parameterId, const juce::StringArray& keys) const;
    ModuleSettings getModuleParameterValues (const juce::String& key) const;
    void setModuleParameterValues (const juce::String& key, const ModuleSettings& settings);
    void resetModuleParameters (const juce::String& key);

    //==============================================================================
    // Cables.
    bool connectCable (const vexlor::Cable& cable);
    void disconnectPort (int moduleIndex, int portIndex, bool isInput);
    std::vector<vexlor::Cable> createCableSnapshot() const { return graph.copyCables(); }

    //==============================================================================
    // The state tree: parameters, cabinet, cables, loop recordings and root properties.
    std::unique_ptr<juce::XmlElement> createStateXml();
    bool applyStateXml (const juce::XmlElement& xml); // false when it is not a state tree
    void writeCablesToState();
    void readCablesFromState();
    void writeLoopsToState();
    void readLoopsFromState();

    //==============================================================================
    // Cabinet.
    void ensureCabinetState();
    int getCabinetSize();
    void setCabinetSize (int bays);
    CabinetLayout getCabinetLayout();
    juce::StringArray getCabinetModuleNames();
    void setCabinetLayout (const CabinetLayout& layout);
    void addCabinetModule (const juce::String& key, int bayHint);
    void removeCabinetModule (const juce::String& key);
    void toggleCabinetModule (const juce::String& key);
    void syncCabinetToGraph();
    void syncCabinetAndNotify();
    void initPatch();

    //==============================================================================
    // Layout templates and the default patch.
    void connectDefaultCables();
    void connectTemplateCables (int index);
    void applyCabinetTemplate (int index);

    //==============================================================================
    // Factory programs and quick save. A factory load resets every parameter, applies the patch's
    // settings and installs its template's cables and cabinet; loop recordings and the cabinet size
    // stay. savePatch writes the running patch into the folder's "My Patches" under a random name
    // and returns the file, or the empty file when it could not be written.
    void loadFactoryPatch (int index);
    juce::File savePatch (juce::Random& random, const juce::File& patchesFolder);

    //==============================================================================
    // Undo: big actions run inside performUndoable, which keeps compressed snapshots. Every action
    // that swaps the patch (a factory or library load, a state, a history step, the generators and
    // the program slots) holds the output silent while it does, the wait for the fade outside any
    // lock.
    void performUndoable (const std::function<void()>& edit);
    bool stepHistory (int delta);
    const UndoHistory& getUndoHistory() const noexcept { return undoHistory; }
    void resetMorpher();

    //==============================================================================
    // Knob animation: an animator exists exactly while "animOn" is true.
    void setAnimationOn (bool on);
    bool isAnimationOn() const noexcept { return animator != nullptr; }
    void reRollAnimation();
    void refreshAnimation();
    void applyAnimationSpeed();

    //==============================================================================
    // Generators. A random patch (fresh, or re-patched: new cables for the racked modules) and a
    // re-knob are reproduced exactly from their seed, state and held knobs; both return the patch
    // name now in "patchName". The editor's first opening on a state that has never had one rolls
    // a fresh patch (true when it did). A module matches a preset when every pair names one of its
    // parameters and lies within 0.1 % of that parameter's span.
    juce::String generateRandomPatch (int seed, bool repatch);
    juce::String reknob (int seed);
    bool rollPatchOnFirstOpening();
    bool matchesModulePreset (const juce::String& key, const ModuleSettings& settings) const;

    //==============================================================================
    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return parameters; }
    vexlor::ModuleGraph& getGraph() noexcept { return graph; }
    const ModuleDirectory& getModuleDirectory() const noexcept { return directory; }
    double getPreparedSampleRate() const noexcept { return sampleRate; }
    int getPreparedBlockSize() const noexcept { return blockSize; }

    class Morpher;
    class Animator;

    // The knob animator while animation is on (else null) and the program-slot morpher.
    Animator* getAnimator() noexcept { return animator.get(); }
    Morpher& getMorpher() noexcept { return *morpher; }

    vexlor::Translator* translator = nullptr;
    vexlor::Bridge* bridge = nullptr;
    ModulePoolRefs<vexlor::WaveformReactor, 24> oscillators;
    ModulePoolRefs<vexlor::ThrusterArray, 24> envelopes;
    ModulePoolRefs<vexlor::IrisGate, 24> lowPassGates;
    ModulePoolRefs<vexlor::TimeRift, 24> delays;
    ModulePoolRefs<vexlor::VoidChamber, 24> reverbs;
    ModulePoolRefs<vexlor::UncertaintyDrive, 24> noiseSources;
    ModulePoolRefs<vexlor::FlightPath, 12> sequencers;
    ModulePoolRefs<vexlor::ContactPlate, 12> keyboards;
    ModulePoolRefs<vexlor::Conflux, 24> mixers;
    ModulePoolRefs<vexlor::VectorField, 12> quadPanners;
    ModulePoolRefs<vexlor::MemoryCore, 12> loopers;
    ModulePoolRefs<vexlor::WarpCore, 24> warpCores;
    ModulePoolRefs<vexlor::Doppler, 24> shifters;
    ModulePoolRefs<vexlor::Prism, 24> filters;
    ModulePoolRefs<vexlor::Pulsar, 24> clocks;
    ModulePoolRefs<vexlor::Bulkhead, 24> utilities;
    ModulePoolRefs<vexlor::FlightComputer, 24> programComputers;
    ModulePoolRefs<vexlor::Orbit, 12> orbits;
    ModulePoolRefs<vexlor::Spectra, 12> spectralBanks;

private:
    void handleAsyncUpdate() override;
    void createModules();
    void buildModuleDirectory();
    void registerModuleName (int index, const juce::String& key);
    bool handleMidiEvent (const juce::MidiMessageMetadata& event) noexcept; // true when acted on
    void copyBridgeOutput (juce::AudioBuffer<float>& buffer, int start, int n) noexcept;
    void publishHostTempo() noexcept;
    void notify (const std::function<void()>& callback);
    juce::ValueTree cabinetState();
    void writeCablesTo (juce::ValueTree& state);
    void writeLoopsTo (juce::ValueTree& state);
    void applyHostCalls();

    // The message thread, or any thread where there is none to hand work to.
    static bool isMessageThreadOrAlone();
    std::vector<vexlor::Cable> resolveCables (const std::vector<vexlor::templates::TemplateCable>& list) const;
    void installCables (std::vector<vexlor::Cable> cables);
    juce::MemoryBlock captureState();
    void resetAllParameters();

    juce::CriticalSection patchLock;

    // What a host handed over from another thread, for the message thread: a whole state (under
    // the patch lock), then a factory program (-1: none; also what getCurrentProgram reports).
    // A state handed over drops the program handed over before it.
    std::unique_ptr<juce::XmlElement> pendingState;
    std::atomic<int> pendingProgram { -1 };

    juce::AudioProcessorValueTreeState parameters;
    vexlor::ModuleGraph graph;
    std::unique_ptr<Morpher> morpher;
    std::unique_ptr<Animator> animator;
    ModuleDirectory directory;
    int blockSize = 0;
    double sampleRate = 0.0;
    std::atomic<int> currentProgram { 0 };
    UndoHistory undoHistory;

    // The shortest run that a note or program change starts, and what is left of the last one
    // when the previous buffer ended.
    static constexpr int noteRunFloor = 32;
    int noteFloorCarried = 0;

    vexlor::OutputFade outputFade;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VexlorProcessor)
};
