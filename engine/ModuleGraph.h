#pragma once

#include "engine/Module.h"
#include <array>
#include <memory>
#include <unordered_set>

namespace vexlor
{
// A cable from an output port of one module to an input port of another (or the same) module.
// Module indices are graph indices; port indices are positions in the modules' port lists.
struct Cable
{
    int sourceModule = 0;
    int sourcePort = 0;
    int destinationModule = 0;
    int destinationPort = 0;

    bool operator== (const Cable&) const = default;
};

// What the editor draws of the first cables: written by the graph at the end of every host
// buffer, measured over all of it, and read by the editor's poll on the message thread. What the
// poll reads is atomic, stored and loaded relaxed: each value on its own is whole, which is all a
// drawing needs. The last sample is the audio thread's alone.
struct CableTelemetry
{
    static constexpr int slots = 192;
    static constexpr int scopePoints = 64;

    std::array<std::atomic<float>, slots> peak {};
    std::array<std::array<std::atomic<float>, scopePoints>, slots> scope {};
    std::array<std::atomic<float>, slots> activity {};
    std::array<std::atomic<int>, slots> edgeCount {};
    std::array<float, slots> lastSample {};
};

// Owns every module and the cable list, and runs the active modules once per block in an order
// derived from the cables. Edits come from the message thread under the edit lock; the audio
// thread's run holds the spin lock, which edits take only to swap in what they built beforehand.
class ModuleGraph
{
public:
    // The most cables a patch may hold: far more than any patch uses, and few enough that the
    // summing and ordering of a full list stays a small part of a block's time.
    static constexpr int maxCables = 2048;

    ModuleGraph();
    ~ModuleGraph();

    int addModule (std::unique_ptr<Module> module);
    int getNumModules() const noexcept { return (int) modules.size(); }
    Module* getModule (int index) const noexcept;

    // Checks a cable against the ports it names and the signal-kind rule (not for duplicates).
    bool isValidCable (const Cable& cable) const noexcept;

    // Appends the cable to the list when it is valid, not already in it and the list has room.
    // Each call searches the list: long runs of candidates go through a CableListBuilder.
    bool appendIfValid (std::vector<Cable>& list, const Cable& cable) const;

    bool connect (const Cable& cable);
    void clearCables();

    // Installs a new cable list with its running order and active flags; cables beyond maxCables are
    // dropped. The caller holds the edit lock; everything is built before the spin lock is taken
    // and the old lists freed after it.
    void setCables (std::vector<Cable> newCables);

    // The current cable list; only valid under the edit lock, where no other edit can change it.
    const std::vector<Cable>& cablesUnderEditLock() const noexcept { return cables; }

    // A copy of the cable list taken under the spin lock, for readers outside the edit lock.
    std::vector<Cable> copyCables() const;

    std::vector<int> computeOrder (const std::vector<Cable>& cableList) const;

    void setAlwaysActive (int index);
    void setInCabinet (const std::vector<int>& indices); // replaces every in-cabinet flag
    bool isActive (int index) const noexcept;
    std::vector<int> copyOrder() const;

    // Prepares every module for the device. Under the edit lock too, so that it never meets an
    // edit preparing modules of its own (prepareAgain); the device calls it outside its block
    // callback, where a wait for an edit is harmless.
    void prepare (double sampleRate, int maximumBlockSize);

    // Prepares every module again at the settings of the last prepare, which starts each from
    // silence; nothing when the graph was never prepared. As every edit does, it holds the spin lock
    // for what the run reads only: a module that does not run is prepared outside it, where the
    // audio thread never reaches it, and one that runs (the always-active few, when the cabinet
    // and cables are empty) is prepared under it, into buffers it already has.
    void prepareAgain();

    // Audio thread: a host buffer of n samples in one run of the active modules, then its telemetry.
    void process (int n) noexcept;

    // Audio thread: one host buffer rendered in runs, so that an event can take effect between
    // two of them. It holds the spin lock from start to end, so no edit lands between the runs of
    // a buffer, and the last run publishes the telemetry gathered over all of them: the buffer is
    // one unit for everything outside the graph.
    class BufferRender
    {
    public:
        BufferRender (ModuleGraph& graph, int totalSamples) noexcept;

        // Runs the next n samples of the buffer.
        void run (int n) noexcept;

    private:
        ModuleGraph& graph;
        const juce::SpinLock::ScopedLockType lock;
        const int total;
        int done = 0;

        JUCE_DECLARE_NON_COPYABLE (BufferRender)
    };

    juce::CriticalSection& getEditLock() noexcept { return editLock; }
    juce::SpinLock& getSpinLock() noexcept { return spinLock; }

    CableTelemetry telemetry;

private:
    // The cables into each module, grouped by destination module and each group in list order, so
    // a module's inputs are summed without scanning the whole list.
    struct Incoming
    {
        struct Feed
        {
            int cable;
            bool startsSum; // the first cable into its input: it replaces the last block's sum
        };

        std::vector<Feed> feeds;
        std::vector<int> firstOfModule; // one more entry than there are modules

        bool feedsInput (int module, int port, const std::vector<Cable>& cableList) const noexcept;
    };

    // What the runs of the current host buffer before its last have measured of each cable; the
    // audio thread's own, published with the last run's.
    struct GatheredTelemetry
    {
        static constexpr size_t slots = (size_t) CableTelemetry::slots;

        std::array<bool, slots> measured {};
        std::array<float, slots> peak {}, variation {}, magnitude {};
        std::array<int, slots> rising {};
        std::array<std::array<float, CableTelemetry::scopePoints>, slots> scope {};
    };

    // Where a run lies in its buffer: its length, the scope points that fall in it, the sample of
    // the run each point would take, and whether it is the buffer's last.
    struct RunShare
    {
        int length = 0;
        size_t firstPick = 0, endPick = 0;
        std::array<int, CableTelemetry::scopePoints> at {};
        bool endsBuffer = true;
    };

    Incoming groupByDestination (const std::vector<Cable>& cableList) const;
    std::vector<juce::uint8> computeActive (const std::vector<Cable>& cableList) const;
    void markPatchedPorts (const std::vector<Cable>& cableList) noexcept;
    void runModules (int offset, int n, int total) noexcept;
    void sumInputs (Module& module, int index, int n) noexcept;
    void measureTelemetry (int offset, int n, int total) noexcept;

    static constexpr int maxMeasuredTogether = 4;
    template <size_t count>
    void measureCables (int first, int m, const RunShare& share) noexcept;

    // The samples of an m-sample buffer that make the scope trace: sample trunc (k * m / 64), in
    // single precision, for point k.
    const std::array<int, CableTelemetry::scopePoints>& scopePicksFor (int m) noexcept;

    std::vector<std::unique_ptr<Module>> modules;
    std::vector<Cable> cables;
    std::vector<int> order;
    std::vector<juce::uint8> alwaysActive, inCabinet, active;
    std::vector<int> running; // the active modules in running order
    Incoming incoming;
    std::array<int, CableTelemetry::scopePoints> scopePicks {};
    int scopePicksLength = 0;
    GatheredTelemetry gathered;

    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;

    mutable juce::SpinLock spinLock;
    juce::CriticalSection editLock;

    JUCE_DECLARE_NON_COPYABLE (ModuleGraph)
};

// Builds a cable list from a run of candidates of any length, such as a loaded state's: keeps
// each valid cable once, in order, up to ModuleGraph::maxCables. Duplicates are found through a
// hash set, so the cost grows with the number of candidates, not with its square.
class CableListBuilder
{
public:
    explicit CableListBuilder (const ModuleGraph& graph);

    // False when the cable is invalid, already in the list or the list is full.
    bool add (const Cable& cable);
    bool isFull() const noexcept { return (int) cables.size() >= ModuleGraph::maxCables; }
    std::vector<Cable> take() noexcept { return std::move (cables); }

private:
    struct Hash
    {
        size_t operator() (const Cable& c) const noexcept
        {
            size_t h = 0;
            for (int field : { c.sourceModule, c.sourcePort, c.destinationModule, c.destinationPort })
                h = h * 1000003u + (juce::uint32) field;
            return h;
        }
    };

    const ModuleGraph& graph;
    std::vector<Cable> cables;
    std::unordered_set<Cable, Hash> present;
};
} // namespace vexlor
