#include "engine/ModuleGraph.h"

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

    result.cableIndices.resize (cableList.size());
    auto next = result.firstOfModule;

    for (int i = 0; i < (int) cableList.size(); ++i)
        result.cableIndices[(size_t) next[(size_t) cableList[(size_t) i].destinationModule]++] = i;

    return result;
}

void ModuleGraph::setCables (std::vector<Cable> newCables)
{
    if (newCables.size() > (size_t) maxCables)
        newCables.resize ((size_t) maxCables);

    auto newOrder = computeOrder (newCables);
    auto newActive = computeActive (newCables);
    auto newIncoming = groupByDestination (newCables);

    {
        const juce::SpinLock::ScopedLockType run (spinLock);

        for (size_t m = 0; m < modules.size() && m < active.size(); ++m)
            if (active[m] != 0 && newActive[m] == 0)
                for (auto& port : modules[m]->outputs)
                    std::fill (port.buffer.begin(), port.buffer.end(), 0.0f);

        std::swap (cables, newCables);
        std::swap (order, newOrder);
        std::swap (active, newActive);
        std::swap (incoming, newIncoming);
    }
    // The previous lists are freed here, outside the spin lock.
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
    const juce::SpinLock::ScopedLockType run (spinLock);
    for (auto& module : modules)
        module->prepare (sampleRate, maximumBlockSize);
}

void ModuleGraph::process (int n) noexcept
{
    const juce::SpinLock::ScopedLockType run (spinLock);

    for (auto index : order)
    {
        if (active[(size_t) index] == 0)
            continue;

        auto& module = *modules[(size_t) index];

        for (auto& input : module.inputs)
            std::fill (input.buffer.begin(), input.buffer.end(), 0.0f);

        const auto first = incoming.firstOfModule[(size_t) index];
        const auto last = incoming.firstOfModule[(size_t) index + 1];

        for (auto k = first; k < last; ++k)
        {
            const auto& c = cables[(size_t) incoming.cableIndices[(size_t) k]];
            const auto& source = modules[(size_t) c.sourceModule]->outputs[(size_t) c.sourcePort].buffer;
            auto& destination = module.inputs[(size_t) c.destinationPort].buffer;
            const auto m = juce::jmin (n, (int) source.size(), (int) destination.size());

            if (m > 0)
                juce::FloatVectorOperations::add (destination.data(), source.data(), m);
        }

        module.process (n);
    }

    if (n > 0)
        publishTelemetry (n);
}

void ModuleGraph::publishTelemetry (int n) noexcept
{
    const int count = juce::jmin ((int) cables.size(), CableTelemetry::slots);

    for (int i = 0; i < count; ++i)
    {
        const auto& c = cables[(size_t) i];
        const auto& port = modules[(size_t) c.sourceModule]->outputs[(size_t) c.sourcePort];
        const float* x = port.buffer.data();
        const int m = juce::jmin ((int) port.buffer.size(), n);

        if (m < 1)
            continue;

        float previous = telemetry.lastSample[(size_t) i];
        float peak = 0.0f, variation = 0.0f, magnitude = 0.0f;
        int rising = 0;

        for (int k = 0; k < m; ++k)
        {
            const float s = x[k];
            peak = juce::jmax (peak, std::abs (s));
            if (previous < 5.0f && s >= 5.0f)
                ++rising;
            variation += std::abs (s - previous);
            magnitude += std::abs (s);
            previous = s;
        }

        telemetry.lastSample[(size_t) i] = previous;
        telemetry.peak[(size_t) i].store (peak);
        telemetry.activity[(size_t) i] = juce::jlimit (0.0f, 1.0f, variation * 1.5f / (magnitude + 0.000001f));

        if (rising > 0 && port.kind == gate)
            telemetry.edgeCount[(size_t) i].fetch_add (rising);

        const float stride = (float) m * 0.015625f;
        for (int k = 0; k < CableTelemetry::scopePoints; ++k)
            telemetry.scope[(size_t) i][(size_t) k] = x[juce::jmin ((int) ((float) k * stride), m - 1)];
    }
}
} // namespace vexlor
