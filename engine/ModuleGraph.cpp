#include "engine/ModuleGraph.h"
#include <bit>

namespace vexlor
{
ModuleGraph::ModuleGraph() = default;

ModuleGraph::~ModuleGraph()
{
    // Cables and flags go before the modules they refer to.
    cables.clear();
    order.clear();
    modules.clear();
}

int ModuleGraph::addModule (std::unique_ptr<Module> module)
{
    for (auto* ports : { &module->inputs, &module->outputs })
        for (auto& port : *ports)
            port.patched = false;

    const juce::ScopedLock edit (editLock);
    {
        const juce::SpinLock::ScopedLockType run (spinLock);
        modules.push_back (std::move (module));
        alwaysActive.push_back (0);
        inCabinet.push_back (0);
        active.push_back (1);
    }
    setCables (cables);
    return (int) modules.size() - 1;
}

Module* ModuleGraph::getModule (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) modules.size()) ? modules[(size_t) index].get() : nullptr;
}

bool ModuleGraph::isValidCable (const Cable& c) const noexcept
{
    auto* source = getModule (c.sourceModule);
    auto* destination = getModule (c.destinationModule);

    if (source == nullptr || destination == nullptr)
        return false;
    if (! juce::isPositiveAndBelow (c.sourcePort, (int) source->outputs.size())
        || ! juce::isPositiveAndBelow (c.destinationPort, (int) destination->inputs.size()))
        return false;

    const bool sourceIsAudio = source->outputs[(size_t) c.sourcePort].kind == audio;
    const bool destinationIsAudio = destination->inputs[(size_t) c.destinationPort].kind == audio;
    return sourceIsAudio == destinationIsAudio;
}

bool ModuleGraph::appendIfValid (std::vector<Cable>& list, const Cable& cable) const
{
    if (! isValidCable (cable) || (int) list.size() >= maxCables || std::find (list.begin(), list.end(), cable) != list.end())
        return false;

    list.push_back (cable);
    return true;
}

bool ModuleGraph::connect (const Cable& cable)
{
    if (! isValidCable (cable))
        return false;

    const juce::ScopedLock edit (editLock);
    auto copy = cables;
    if (! appendIfValid (copy, cable))
        return false;

    setCables (std::move (copy));
    return true;
}

//==============================================================================
CableListBuilder::CableListBuilder (const ModuleGraph& g) : graph (g) {}

bool CableListBuilder::add (const Cable& cable)
{
    if (isFull() || ! graph.isValidCable (cable) || ! present.insert (cable).second)
        return false;

    cables.push_back (cable);
    return true;
}

void ModuleGraph::clearCables()
{
    const juce::ScopedLock edit (editLock);
    setCables ({});
}

std::vector<int> ModuleGraph::computeOrder (const std::vector<Cable>& cableList) const
{
    const int count = (int) modules.size();
    std::vector<int> inDegree ((size_t) count, 0);

    for (auto& c : cableList)
        if (c.sourceModule != c.destinationModule)
            ++inDegree[(size_t) c.destinationModule];

    std::vector<int> result;
    result.reserve ((size_t) count);
    std::vector<bool> placed ((size_t) count, false);

    // Passes in index order; a module freed by one placed earlier in the same pass joins that pass.
    for (bool placedAny = true; placedAny && (int) result.size() < count;)
    {
        placedAny = false;

        for (int m = 0; m < count; ++m)
        {
            if (placed[(size_t) m] || inDegree[(size_t) m] != 0)
                continue;

            result.push_back (m);
            placed[(size_t) m] = true;
            placedAny = true;

            for (auto& c : cableList)
                if (c.sourceModule == m && c.destinationModule != m)
                    --inDegree[(size_t) c.destinationModule];
        }
    }

    // Members of cycles and everything downstream of them run last and hear their sources a block late.
    for (int m = 0; m < count; ++m)
        if (! placed[(size_t) m])
            result.push_back (m);

    return result;
}

std::vector<juce::uint8> ModuleGraph::computeActive (const std::vector<Cable>& cableList) const
{
    std::vector<juce::uint8> flags (modules.size(), 0);

    for (size_t m = 0; m < flags.size(); ++m)
        flags[m] = (alwaysActive[m] != 0 || inCabinet[m] != 0) ? 1 : 0;

    for (auto& c : cableList)
    {
        flags[(size_t) c.sourceModule] = 1;
        flags[(size_t) c.destinationModule] = 1;
    }

    return flags;
}

ModuleGraph::Incoming ModuleGraph::groupByDestination (const std::vector<Cable>& cableList) const
{
    Incoming result;
    result.firstOfModule.assign (modules.size() + 1, 0);

    for (auto& c : cableList)
        ++result.firstOfModule[(size_t) c.destinationModule + 1];

    for (size_t m = 1; m < result.firstOfModule.size(); ++m)
        result.firstOfModule[m] += result.firstOfModule[m - 1];

    result.feeds.resize (cableList.size());
    auto next = result.firstOfModule;

    for (int i = 0; i < (int) cableList.size(); ++i)
    {
        const auto& c = cableList[(size_t) i];
        const auto groupStart = result.firstOfModule[(size_t) c.destinationModule];
        auto& slot = next[(size_t) c.destinationModule];

        const bool startsSum = std::none_of (result.feeds.begin() + groupStart, result.feeds.begin() + slot, [&] (auto& feed)
                                             { return cableList[(size_t) feed.cable].destinationPort == c.destinationPort; });
        result.feeds[(size_t) slot++] = { i, startsSum };
    }

    return result;
}

bool ModuleGraph::Incoming::feedsInput (int module, int port, const std::vector<Cable>& cableList) const noexcept
{
    const auto groupStart = feeds.begin() + firstOfModule[(size_t) module];
    const auto groupEnd = feeds.begin() + firstOfModule[(size_t) module + 1];
    return std::any_of (groupStart, groupEnd, [&] (auto& feed) { return cableList[(size_t) feed.cable].destinationPort == port; });
}

void ModuleGraph::setCables (std::vector<Cable> newCables)
{
    if (newCables.size() > (size_t) maxCables)
        newCables.resize ((size_t) maxCables);

    auto newOrder = computeOrder (newCables);
    auto newActive = computeActive (newCables);
    auto newIncoming = groupByDestination (newCables);

    std::vector<int> newRunning;
    newRunning.reserve (newOrder.size());
    for (auto index : newOrder)
        if (newActive[(size_t) index] != 0)
            newRunning.push_back (index);

    // The run leaves an input without cables alone, so an input that loses its last cable is
    // cleared here, once.
    std::vector<std::pair<int, int>> unfedInputs;
    for (auto& c : cables)
        if (! newIncoming.feedsInput (c.destinationModule, c.destinationPort, newCables))
            unfedInputs.emplace_back (c.destinationModule, c.destinationPort);

    {
        const juce::SpinLock::ScopedLockType run (spinLock);

        for (size_t m = 0; m < modules.size() && m < active.size(); ++m)
            if (active[m] != 0 && newActive[m] == 0)
                for (auto& port : modules[m]->outputs)
                    std::fill (port.buffer.begin(), port.buffer.end(), 0.0f);

        for (auto [m, port] : unfedInputs)
        {
            auto& buffer = modules[(size_t) m]->inputs[(size_t) port].buffer;
            std::fill (buffer.begin(), buffer.end(), 0.0f);
        }

        markPatchedPorts (newCables);
        std::swap (cables, newCables);
        std::swap (order, newOrder);
        std::swap (active, newActive);
        std::swap (running, newRunning);
        std::swap (incoming, newIncoming);
    }
    // The previous lists are freed here, outside the spin lock.
}

void ModuleGraph::markPatchedPorts (const std::vector<Cable>& cableList) noexcept
{
    // Unmarks the ports of the current cables, then marks those of the new list.
    for (bool plugged : { false, true })
    {
        for (auto& c : plugged ? cableList : cables)
        {
            modules[(size_t) c.sourceModule]->outputs[(size_t) c.sourcePort].patched = plugged;
            modules[(size_t) c.destinationModule]->inputs[(size_t) c.destinationPort].patched = plugged;
        }
    }
}

std::vector<Cable> ModuleGraph::copyCables() const
{
    std::vector<Cable> copy;
    copy.reserve (cables.size() + 1);
    const juce::SpinLock::ScopedLockType run (spinLock);
    copy = cables;
    return copy;
}

std::vector<int> ModuleGraph::copyOrder() const
{
    const juce::SpinLock::ScopedLockType run (spinLock);
    return order;
}

void ModuleGraph::setAlwaysActive (int index)
{
    const juce::ScopedLock edit (editLock);
    if (juce::isPositiveAndBelow (index, (int) alwaysActive.size()))
        alwaysActive[(size_t) index] = 1;
    setCables (cables);
}

void ModuleGraph::setInCabinet (const std::vector<int>& indices)
{
    const juce::ScopedLock edit (editLock);
    std::fill (inCabinet.begin(), inCabinet.end(), (juce::uint8) 0);

    for (auto index : indices)
        if (juce::isPositiveAndBelow (index, (int) inCabinet.size()))
            inCabinet[(size_t) index] = 1;

    setCables (cables);
}

bool ModuleGraph::isActive (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) active.size()) && active[(size_t) index] != 0;
}

void ModuleGraph::prepare (double sampleRate, int maximumBlockSize)
{
    const juce::ScopedLock edit (editLock);
    const juce::SpinLock::ScopedLockType run (spinLock);
    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlockSize;
    for (auto& module : modules)
        module->prepare (sampleRate, maximumBlockSize);
}

void ModuleGraph::prepareAgain()
{
    const juce::ScopedLock edit (editLock);
    if (preparedSampleRate <= 0.0)
        return;

    // Only edits change which modules run, and they wait for this one.
    for (size_t m = 0; m < modules.size(); ++m)
        if (active[m] == 0)
            modules[m]->prepare (preparedSampleRate, preparedBlockSize);

    const juce::SpinLock::ScopedLockType run (spinLock);
    for (size_t m = 0; m < modules.size(); ++m)
        if (active[m] != 0)
            modules[m]->prepare (preparedSampleRate, preparedBlockSize);
}

void ModuleGraph::process (int n) noexcept
{
    BufferRender buffer (*this, n);
    buffer.run (n);
}

ModuleGraph::BufferRender::BufferRender (ModuleGraph& g, int totalSamples) noexcept
    : graph (g), lock (g.spinLock), total (juce::jmax (0, totalSamples))
{
    graph.gathered.measured.fill (false);
    if (total > 0)
        graph.scopePicksFor (total);
}

void ModuleGraph::BufferRender::run (int n) noexcept
{
    n = juce::jmin (n, total - done);
    if (n <= 0)
        return;

    graph.runModules (done, n, total);
    graph.measureTelemetry (done, n, total);
    done += n;
}

void ModuleGraph::runModules (int offset, int n, int total) noexcept
{
    for (auto index : running)
    {
        auto& module = *modules[(size_t) index];
        module.runStartsBuffer = offset == 0;
        module.runEndsBuffer = offset + n >= total;
        sumInputs (module, index, n);
        module.process (n);
    }
}

void ModuleGraph::sumInputs (Module& module, int index, int n) noexcept
{
    // Inputs without cables hold zeros already (prepare and setCables see to that). An input with
    // cables starts from its first cable, as a sum started from zero would, and adds the others in
    // list order.
    const auto first = incoming.firstOfModule[(size_t) index];
    const auto last = incoming.firstOfModule[(size_t) index + 1];

    for (auto k = first; k < last; ++k)
    {
        const auto& feed = incoming.feeds[(size_t) k];
        const auto& c = cables[(size_t) feed.cable];
        const auto& source = modules[(size_t) c.sourceModule]->outputs[(size_t) c.sourcePort].buffer;
        auto& destination = module.inputs[(size_t) c.destinationPort].buffer;
        const auto m = juce::jlimit (0, juce::jmin ((int) source.size(), (int) destination.size()), n);

        if (feed.startsSum)
        {
            // 0 + x rather than a copy of x, so a -0 arrives as +0 exactly as from a cleared sum.
            for (int i = 0; i < m; ++i)
                destination[(size_t) i] = source[(size_t) i] + 0.0f;
            std::fill (destination.begin() + m, destination.end(), 0.0f);
        }
        else if (m > 0)
        {
            juce::FloatVectorOperations::add (destination.data(), source.data(), m);
        }
    }
}

void ModuleGraph::measureTelemetry (int offset, int n, int total) noexcept
{
    const int count = juce::jmin ((int) cables.size(), CableTelemetry::slots);

    // The run's share of the buffer's scope points, as samples of the run; the last run publishes
    // them all.
    RunShare share;
    share.length = n;
    share.endsBuffer = offset + n >= total;
    for (size_t k = 0; k < scopePicks.size(); ++k)
    {
        share.firstPick += scopePicks[k] < offset ? 1u : 0u;
        share.endPick += scopePicks[k] < offset + n ? 1u : 0u;
        share.at[k] = juce::jlimit (0, n - 1, scopePicks[k] - offset);
    }

    const auto lengthOf = [this, n] (int slot)
    {
        const auto& c = cables[(size_t) slot];
        return juce::jmin ((int) modules[(size_t) c.sourceModule]->outputs[(size_t) c.sourcePort].buffer.size(), n);
    };

    // Cables of the same length go through together, up to four at a time, one vector lane each.
    for (int first = 0; first < count;)
    {
        const int m = lengthOf (first);
        int together = 1;
        while (together < maxMeasuredTogether && first + together < count && lengthOf (first + together) == m)
            ++together;

        if (m >= 1)
        {
            switch (together)
            {
                case 1: measureCables<1> (first, m, share); break;
                case 2: measureCables<2> (first, m, share); break;
                case 3: measureCables<3> (first, m, share); break;
                default: measureCables<4> (first, m, share); break;
            }
        }

        first += together;
    }
}

template <size_t count>
void ModuleGraph::measureCables (int first, int m, const RunShare& share) noexcept
{
    // One lane per cable, so that one vector step measures a sample of every cable; each cable's
    // sums still run sample by sample, in order, and come out as the cable measured alone would.
    // A later run of a buffer carries on from the sums of the runs before it, so a buffer
    // measured in runs gives exactly what it gives measured in one.
    using Lanes = float __attribute__ ((vector_size (16)));
    using Bits = std::int32_t __attribute__ ((vector_size (16)));
    static_assert (count <= maxMeasuredTogether && maxMeasuredTogether == 4);
    const auto magnitudeOf = [] (Lanes x) { return std::bit_cast<Lanes> (std::bit_cast<Bits> (x) & 0x7fffffff); };

    std::array<const Port*, count> port;
    std::array<float, 4> last {}, peakSoFar {}, variationSoFar {}, magnitudeSoFar {};
    std::array<int, 4> risingSoFar {};
    for (size_t c = 0; c < count; ++c)
    {
        const auto i = (size_t) first + c;
        const auto& cable = cables[i];
        port[c] = &modules[(size_t) cable.sourceModule]->outputs[(size_t) cable.sourcePort];
        last[c] = telemetry.lastSample[i];

        if (gathered.measured[i])
        {
            peakSoFar[c] = gathered.peak[i];
            variationSoFar[c] = gathered.variation[i];
            magnitudeSoFar[c] = gathered.magnitude[i];
            risingSoFar[c] = gathered.rising[i];
        }
    }

    // Built whole, so that the sums stay in registers through the loop.
    const auto lanesOf = [] (const std::array<float, 4>& v) { return Lanes { v[0], v[1], v[2], v[3] }; };
    Lanes previous = lanesOf (last), peak = lanesOf (peakSoFar), variation = lanesOf (variationSoFar), magnitude = lanesOf (magnitudeSoFar);
    Bits rising = { risingSoFar[0], risingSoFar[1], risingSoFar[2], risingSoFar[3] };

    const auto sampleOf = [&port] (size_t c, int k) { return c < count ? port[c]->buffer[(size_t) k] : 0.0f; };
    const Lanes threshold = { 5.0f, 5.0f, 5.0f, 5.0f };

    for (int k = 0; k < m; ++k)
    {
        const Lanes s = { sampleOf (0, k), sampleOf (1, k), sampleOf (2, k), sampleOf (3, k) };
        const Lanes level = magnitudeOf (s);
        peak = level > peak ? level : peak; // a NaN leaves the peak as it was
        rising -= (previous < threshold) & (s >= threshold); // a true comparison is -1
        variation += magnitudeOf (s - previous);
        magnitude += level;
        previous = s;
    }

    // The scope points in this run; a source shorter than the run repeats its last sample.
    std::array<int, CableTelemetry::scopePoints> at = share.at;
    if (m < share.length)
        for (auto& sample : at)
            sample = juce::jmin (sample, m - 1);

    for (size_t c = 0; c < count; ++c)
    {
        const auto i = (size_t) first + c;
        const float* x = port[c]->buffer.data();
        telemetry.lastSample[i] = previous[c];

        if (! share.endsBuffer)
        {
            // The buffer goes on: the sums and points so far wait for its last run.
            gathered.measured[i] = true;
            gathered.peak[i] = peak[c];
            gathered.variation[i] = variation[c];
            gathered.magnitude[i] = magnitude[c];
            gathered.rising[i] = rising[c];
            for (size_t k = share.firstPick; k < share.endPick; ++k)
                gathered.scope[i][k] = x[at[k]];
            continue;
        }

        telemetry.peak[i].store (peak[c], std::memory_order_relaxed);
        telemetry.activity[i].store (juce::jlimit (0.0f, 1.0f, variation[c] * 1.5f / (magnitude[c] + 0.000001f)),
                                     std::memory_order_relaxed);

        if (rising[c] > 0 && port[c]->kind == gate)
            telemetry.edgeCount[i].fetch_add (rising[c], std::memory_order_relaxed);

        for (size_t k = 0; k < share.firstPick; ++k)
            telemetry.scope[i][k].store (gathered.scope[i][k], std::memory_order_relaxed);
        for (size_t k = share.firstPick; k < at.size(); ++k)
            telemetry.scope[i][k].store (x[at[k]], std::memory_order_relaxed);
    }
}

const std::array<int, CableTelemetry::scopePoints>& ModuleGraph::scopePicksFor (int m) noexcept
{
    // Every cable of a buffer has the same length, so the picks are worked out once for it.
    if (scopePicksLength != m)
    {
        const float stride = (float) m * 0.015625f;
        for (int k = 0; k < CableTelemetry::scopePoints; ++k)
            scopePicks[(size_t) k] = juce::jmin ((int) ((float) k * stride), m - 1);
        scopePicksLength = m;
    }
    return scopePicks;
}
} // namespace vexlor
