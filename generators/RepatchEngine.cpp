/*
 * Adds voices and modulation to the cables a patch already has. It keeps its own cable list,
 * copied at construction and extended together with the graph, and answers questions about use,
 * reach and fan-out from that list. The order runs from audio to control: voices come first,
 * because the choice of modulation sources and targets depends on where audio flows; then
 * modulation is handed out, idle modules are connected and inputs are stacked. Knobs that must
 * suit a new cable are changed on the way, except held ones.
 */
#include "generators/RepatchEngine.h"

#include "engine/ModuleKeys.h"
#include "engine/VexlorProcessor.h"
#include "generators/Draws.h"
#include "modules/MemoryCore.h"

using vexlor::Cable;
using vexlor::PortRef;

namespace
{
namespace envelopeMode
{
// Values of an envelope channel's mode; the test against 1.5 further down tells cyclic from
// transient.
constexpr float transient = 0, cyclic = 2;
}

// A prefix test, so it matches all instances of a type, and a code must not be the beginning of
// another type's code.
bool beginsWithAny (const juce::String& key, std::initializer_list<const char*> codes)
{
    for (auto* code : codes)
        if (key.startsWith (code))
            return true;
    return false;
}

// Visits every control and gate port of a list of the modules' inputs or outputs, module by module
// in the engine's order, then in port order.
template <typename Visit>
void forEachControlPort (VexlorProcessor& processor, const std::vector<int>& modules,
                         std::vector<vexlor::Port> vexlor::Module::*ports, Visit&& visit)
{
    // The pointer to member selects inputs or outputs, so one walk serves both collectors. The
    // port number passed on counts audio ports too, as cables do.
    for (int v : modules)
    {
        const auto key = processor.moduleNameAt (v);
        const auto& list = processor.getGraph().getModule (v)->*ports;

        for (int j = 0; j < (int) list.size(); ++j)
            if (list[(size_t) j].kind != vexlor::audio)
                visit (v, key, j, list[(size_t) j]);
    }
}
} // namespace

// The processor, generator and held set are kept as pointers and must outlive the engine. The
// cables are a copy, taken at this moment.
RepatchEngine::RepatchEngine (VexlorProcessor& owner, juce::Random& random, const CabinetLayout& layout, float d,
                              float stackAmount, float melodicAmount, bool everyModule, bool midiOK, bool reverbOK,
                              bool delayOK, const vexlor::HeldKnobSet& heldIds)
    : processor (&owner), generator (&random), density (juce::jlimit (0.0f, 1.0f, d)), stack (juce::jlimit (0.0f, 1.0f, stackAmount)),
      melodic (melodicAmount), allModules (everyModule), held (&heldIds), cables (owner.createCableSnapshot())
{
    for (const auto& entry : layout)
    {
        const auto& key = entry.key;
        const bool switchedOff = (! midiOK && (key == "midi" || key.startsWith ("kbd"))) || (! reverbOK && key.startsWith ("rev"))
                                 || (! delayOK && key.startsWith ("dly"));

        // Program computers are never re-patched.
        if (switchedOff || key.startsWith ("prg"))
            continue;

        // A key the engine has no module for is left out, so the list holds valid indexes, in
        // layout order.
        if (const int index = processor->moduleIndexForName (key); index >= 0)
            modules.push_back (index);
    }
}

//==============================================================================
int RepatchEngine::run()
{
    // Voices from idle modules, then a few more from any module that can take one.
    auto order = modules;
    // Shuffles a copy; the collectors below still walk the modules in layout order.
    shuffleInts (order);
    // At density 0.6 an idle module tries for a voice with a chance of 0.3. The test for cables
    // comes first, so a module in use costs no draw.
    for (int module : order)
        if (! touchesCable (module) && (allModules || generator->nextFloat() < density * 0.5f))
            patchVoice (module);

    // Three passes at full density, one at 0.4. A pass stops at the first module that takes a
    // voice, and one without any success adds nothing.
    for (int k = vexlor::draws::rounded (density * 3.0f); k > 0; --k)
    {
        shuffleInts (order);
        for (int module : order)
            if (patchVoice (module))
                break;
    }

    // Must follow the voices, since both collectors ask whether audio reaches a module.
    collectSources();
    collectTargets();

    // Preparing a source may patch a clock and so append to the cable list, which would break a
    // loop running over it. The sources must be collected by now, because that clock is chosen
    // from them.
    const auto existing = cables;
    for (const auto& cable : existing)
        if (outputPort ({ cable.sourceModule, cable.sourcePort })->kind != vexlor::audio)
            prepareModulationSource ({ cable.sourceModule, cable.sourcePort });

    shuffleIntPairs (targets);
    // With 20 targets and a density of 0.5, 8 cables are wanted. A target that no source fits does
    // not count, and the next one is tried.
    const int wanted = vexlor::draws::rounded ((double) targets.size() * 0.8 * density);
    int made = 0;
    for (const auto& target : targets)
    {
        if (made >= wanted)
            break;
        if (inputUseCount (target) == 0 && patchModulation (target, false))
            ++made;
    }

    if (allModules)
        connectIdleModules();

    stackModulation();
    return voiceCount;
}

void RepatchEngine::collectSources()
{
    forEachControlPort (*processor, modules, &vexlor::Module::outputs, [this] (int v, const juce::String& key, int j, const vexlor::Port&)
    {
        // A mixer's envelope follower says something only while audio reaches it; a looper's
        // outputs only while it plays or records, its pitch and gate only with a recording.
        if (key.startsWith ("mix") && ! isJackUsed (v))
            return;

        if (key.startsWith ("loop"))
        {
            // Switches count as on from 0.5; a missing parameter counts as off.
            const bool running = rawValue (key + ".play", 0.0f) >= 0.5f || rawValue (key + ".rec", 0.0f) >= 0.5f;
            auto* looper = dynamic_cast<vexlor::MemoryCore*> (processor->getGraph().getModule (v));
            const bool recorded = looper != nullptr && looper->eventCount.load() > 0;
            if (! running || (j < 2 && ! recorded))
                return;
        }

        sources.push_back ({ v, j });
    });
}

void RepatchEngine::collectTargets()
{
    forEachControlPort (*processor, modules, &vexlor::Module::inputs, [this] (int v, const juce::String& key, int i, const vexlor::Port& input)
    {
        // A control input is worth moving when the channel it controls carries audio.
        bool worthMoving = true;
        // The offset leads from a control input to the audio input of its channel: input 5 of an
        // "lpg" looks at input 1. For "rtr" the result wraps round within 0 to 3, so inputs 5 and
        // 9 both look at input 1. Types not named here remain worth moving.
        if (key.startsWith ("lpg"))
            worthMoving = inputUseCount ({ v, i - 4 }) > 0;
        else if (key.startsWith ("flt"))
            worthMoving = inputUseCount ({ v, i - 3 }) > 0;
        else if (key.startsWith ("dly"))
            worthMoving = inputUseCount ({ v, i - 2 }) > 0;
        else if (key.startsWith ("rtr"))
            worthMoving = inputUseCount ({ v, ((i - 4) % 4 + 4) % 4 }) > 0;
        else if (key.startsWith ("mix"))
            worthMoving = inputUseCount ({ v, i - 6 }) > 0;
        else if (beginsWithAny (key, { "osc", "tws", "shf", "spc" }))
            worthMoving = touchesCable (v);

        // With a melodic value of 0.25 about one in four of these pitch inputs becomes a target.
        // The draw is made once the input has passed the audio test.
        if (worthMoving && input.name.startsWith ("pitch") && beginsWithAny (key, { "osc", "tws" }))
            worthMoving = generator->nextFloat() < melodic;

        if (worthMoving)
            targets.push_back ({ v, i });
    });
}

// One cable for every module still without one: its first source that fits a free target.
void RepatchEngine::connectIdleModules()
{
    // Targets are tried in the random order run left them in. A module with no collected source
    // finds nothing here and stays as it is.
    for (int m : modules)
    {
        if (touchesCable (m))
            continue;

        // A lambda, so that its return leaves both loops at the first cable made.
        const auto connectFirstFit = [this, m]
        {
            for (const auto& source : sources)
            {
                if (source.module != m)
                    continue;

                for (const auto& target : targets)
                {
                    if (target.module == source.module)
                        continue;
                    // The same matching rule as in patchModulation: pitch inputs take pitch
                    // sources, gates what canFeedGate allows, other inputs anything collected.
                    if (isPitchInput (target) ? ! isPitchSource (source)
                                              : inputPort (target)->kind == vexlor::gate && ! canFeedGate (source, target))
                        continue;
                    // addCable makes the connection within the test; when it refuses, the search
                    // goes on.
                    if (inputUseCount (target) > 0 || ! addCable (source, target))
                        continue;

                    prepareModulationSource (source);
                    return;
                }
            }
        };
        connectFirstFit();
    }
}

void RepatchEngine::stackModulation()
{
    // With 12 sources and 15 targets the reach is capped at 20; density 0.5 and stack 0.8 then
    // allow 8 more cables.
    const int reach = juce::jmin (20, (int) (sources.size() + targets.size()));
    int left = vexlor::draws::rounded ((float) reach * density * stack);

    for (int pass = 1; pass <= (stack > 0.7f ? 2 : 1) && left > 0; ++pass)
    {
        shuffleIntPairs (targets);
        for (const auto& target : targets)
        {
            if (left <= 0)
                break;
            if (inputPort (target)->kind == vexlor::gate || isPitchInput (target))
                continue;
            // The first pass brings an input to two cables at most, the second to three, which
            // agrees with the limits in patchModulation. An input that is still empty qualifies
            // too.
            if (inputUseCount (target) <= pass && patchModulation (target, true))
                --left;
        }
    }
}

//==============================================================================
bool RepatchEngine::patchVoice (int a)
{
    // Puts module a between a source that already sounds and the bridge: source to a free audio
    // input, then an audio output to one of four bridge inputs. The tests for free inputs, sources
    // and outputs come before the first cable, so a module that lacks one of them is left
    // untouched.
    auto* module = processor->getGraph().getModule (a);
    if (a == vexlor::bridgeIndex || module == nullptr)
        return false;

    const auto keyA = keyOf (a);

    // A spectral filter's second audio input is its modulator, not a voice input.
    std::vector<int> freeInputs;
    for (int i = 0; i < (int) module->inputs.size(); ++i)
        if (module->inputs[(size_t) i].kind == vexlor::audio && inputUseCount ({ a, i }) == 0 && (! keyA.startsWith ("spc") || i == 0))
            freeInputs.push_back (i);
    if (freeInputs.empty())
        return false;

    // Sources: audio that already flows somewhere and that a does not feed.
    std::vector<PortRef> candidates;
    for (int b : modules)
    {
        // If a already reaches b, a cable from b back to a would close a loop.
        if (b == a || ! touchesCable (b) || isReachable (a, b))
            continue;

        const auto keyB = keyOf (b);
        const auto* moduleB = processor->getGraph().getModule (b);

        for (int j = 0; j < (int) moduleB->outputs.size(); ++j)
        {
            if (moduleB->outputs[(size_t) j].kind != vexlor::audio)
                continue;

            // In these types output j carries input j, so a cable on input 0 does not make output
            // 1 a source.
            if (beginsWithAny (keyB, { "lpg", "flt", "dly" }))
            {
                if (inputUseCount ({ b, j }) == 0)
                    continue; // the channel carries nothing
            }
            else if (! moduleB->inputs.empty() && ! beginsWithAny (keyB, { "osc", "tws", "sou" }) && ! isJackUsed (b))
            {
                continue; // a processor without input
            }

            candidates.push_back ({ b, j });
        }
    }
    if (candidates.empty())
        return false;

    shuffleInts (freeInputs);
    shuffleIntPairs (candidates);

    std::vector<int> audioOutputs;
    for (int j = 0; j < (int) module->outputs.size(); ++j)
        if (module->outputs[(size_t) j].kind == vexlor::audio)
            audioOutputs.push_back (j);
    if (audioOutputs.empty())
        return false;

    const bool channelled = beginsWithAny (keyA, { "lpg", "flt", "dly" });
    // A channelled module must be tapped on the channel just fed: input 2 goes with output 2.
    // Others may use any of their audio outputs.
    const int output = channelled ? freeInputs[0] : audioOutputs[(size_t) generator->nextInt ((int) audioOutputs.size())];

    if (! addCable (candidates[0], { a, freeInputs[0] }))
        return false;

    // Channel parameters count from 1 and ports from 0, so input 2 sets the level of channel 3.
    if (keyA.startsWith ("lpg"))
        setParameter (keyA + juce::String (freeInputs[0] + 1) + ".level", 5.5f);

    const int bridgeInput = generator->nextInt (4);
    addCable ({ a, output }, { vexlor::bridgeIndex, bridgeInput });

    ++voiceCount;
    return true;
}

bool RepatchEngine::patchModulation (PortRef target, bool stacked)
{
    // Returns true when a cable was made. A plain call needs an empty input; a stacked one accepts
    // an input with one cable, or with two when the stack amount is above 0.7.
    const int limit = stacked ? (stack > 0.7f ? 3 : 2) : 1;
    if (inputUseCount (target) >= limit)
        return false;

    const auto* targetPort = inputPort (target);
    const bool pitchTarget = isPitchInput (target);

    PortRef best;
    // The starting score is also a floor: in a plain call, a source of another kind with 20 cables
    // stays below -1 and is not picked.
    float bestScore = -1.0f;

    for (const auto& source : sources)
    {
        if (source.module == target.module)
            continue;
        if (pitchTarget ? ! isPitchSource (source) : targetPort->kind == vexlor::gate && ! canFeedGate (source, target))
            continue;
        if (isCabled (source, target))
            continue;

        const int sourceKind = outputPort (source)->kind;
        const int l = fanOut (source);
        // An unused source scores 1.5 to 2.5 here, one with two cables -0.2 to 0.8, so modulation
        // spreads over the sources.
        float score = generator->nextFloat() + (l == 0 ? 1.5f : 0.0f) - 0.1f * (float) l;

        if (stacked)
        {
            // Stacking turns the preference round: a source with one cable now reaches 1.9 to 2.9,
            // ahead of the unused one's 1.5 to 2.5, so sources tend to be shared.
            if (l > 0)
                score += 2.0f;

            // Favours a source whose kind differs from that of a cable already on this input, so
            // stacked inputs tend to mix kinds.
            const bool otherKindArrives = std::any_of (cables.begin(), cables.end(), [&] (const Cable& c)
            {
                return c.destinationModule == target.module && c.destinationPort == target.port
                       && outputPort ({ c.sourceModule, c.sourcePort })->kind != sourceKind;
            });
            if (otherKindArrives)
                score += 1.5f;
        }

        if (sourceKind == targetPort->kind)
            score += 0.75f;

        // Strictly higher: a tie keeps the earlier source.
        if (score > bestScore)
        {
            best = source;
            bestScore = score;
        }
    }

    // The module of best stays negative when no source passed the tests.
    if (best.module < 0 || ! addCable (best, target))
        return false;

    // Done after the cable is made, so a source that lost or was refused keeps its knobs.
    prepareModulationSource (best);

    // A modulated trigger makes its envelope short and percussive, unless it cycles.
    if (moduleHasType (target.module, "env"))
    {
        const auto prefix = keyOf (target.module) + juce::String (target.port + 1);
        if (rawValue (prefix + ".mode", 0.0f) < 1.5f)
        {
            setParameter (prefix + ".mode", envelopeMode::transient);
            // An attack of 0.5 becomes 0.2, while 0.1 stays.
            setParameter (prefix + ".attack", juce::jmin (rawValue (prefix + ".attack", 0.0f), 0.2f));
        }
    }

    return true;
}

void RepatchEngine::prepareModulationSource (PortRef source)
{
    // A source is entered before it is prepared and so handled once. This also ends the recursion,
    // as patching a clock comes back here for the clock's source.
    if (! prepared.insert (source).second)
        return;

    // An envelope channel without a trigger of its own becomes a free-running modulator; a stepped
    // random voltage gets a clock on its matching pulse input.
    if (moduleHasType (source.module, "env") && inputUseCount ({ source.module, source.port }) == 0)
    {
        const auto prefix = keyOf (source.module) + juce::String (source.port + 1);
        setParameter (prefix + ".mode", envelopeMode::cyclic);
        // Existing times are kept within a range suited to cycling: an attack of 0 becomes 0.02,
        // one of 2 becomes 1.5.
        setParameter (prefix + ".attack", juce::jlimit (0.02f, 1.5f, rawValue (prefix + ".attack", 0.02f)));
        setParameter (prefix + ".decay", juce::jlimit (0.08f, 3.0f, rawValue (prefix + ".decay", 0.08f)));
    }
    else if (moduleHasType (source.module, "sou") && source.port > 4)
    {
        // Output 5 belongs to input 2. An input that already has a cable keeps it, since a plain
        // call accepts empty inputs only.
        patchModulation ({ source.module, source.port - 3 }, false);
    }
}

//==============================================================================
bool RepatchEngine::addCable (PortRef output, PortRef input)
{
    // Keeps the graph and the list in step: connect is the last test, so it runs when nothing else
    // objects, and the list grows only after the graph has accepted the cable. Returns false for a
    // duplicate, a cable within one module or a full list.
    const Cable cable { output.module, output.port, input.module, input.port };
    auto& graph = processor->getGraph();

    if (output.module == input.module || (int) cables.size() >= maxCables || ! graph.isValidCable (cable)
        || std::find (cables.begin(), cables.end(), cable) != cables.end() || ! graph.connect (cable))
        return false;

    cables.push_back (cable);
    return true;
}

bool RepatchEngine::isReachable (int fromModule, int toModule) const
{
    // Searches depth first along the cables, and the visited marks end it when the patch has
    // loops. Cables of all kinds count, so a voice also avoids a loop that would close through
    // modulation. A module reaches itself.
    std::vector<bool> visited ((size_t) processor->getGraph().getNumModules(), false);
    std::vector<int> pending { fromModule };

    while (! pending.empty())
    {
        const int m = pending.back();
        pending.pop_back();

        if (m == toModule)
            return true;
        if (! juce::isPositiveAndBelow (m, (int) visited.size()) || visited[(size_t) m])
            continue;

        visited[(size_t) m] = true;
        for (const auto& c : cables)
            if (c.sourceModule == m)
                pending.push_back (c.destinationModule);
    }

    return false;
}

void RepatchEngine::setParameter (const juce::String& id, float value)
{
    // Unknown and held ids are skipped without notice. The value is in the knob's own units and is
    // converted because JUCE expects 0 to 1 here.
    auto* parameter = processor->getParameterState().getParameter (id);
    if (parameter != nullptr && held->count (id) == 0)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

bool RepatchEngine::moduleHasType (int module, const juce::String& code) const
{
    return keyOf (module).startsWith (code);
}

int RepatchEngine::inputUseCount (PortRef input) const
{
    return (int) std::count_if (cables.begin(), cables.end(), [input] (const Cable& c)
                                { return c.destinationModule == input.module && c.destinationPort == input.port; });
}

bool RepatchEngine::isJackUsed (int module) const
{
    // Counts cables into audio inputs only, whereas touchesCable accepts any kind in either
    // direction. The module is compared first, so the port lookup is made for its own cables
    // alone.
    return std::any_of (cables.begin(), cables.end(), [this, module] (const Cable& c)
                        { return c.destinationModule == module && inputPort ({ module, c.destinationPort })->kind == vexlor::audio; });
}

//==============================================================================
void RepatchEngine::shuffleInts (std::vector<int>& items) { vexlor::draws::shuffle (items, *generator); }
void RepatchEngine::shuffleIntPairs (std::vector<PortRef>& items) { vexlor::draws::shuffle (items, *generator); }

bool RepatchEngine::touchesCable (int module) const
{
    return std::any_of (cables.begin(), cables.end(), [module] (const Cable& c)
                        { return c.sourceModule == module || c.destinationModule == module; });
}

int RepatchEngine::fanOut (PortRef output) const
{
    return (int) std::count_if (cables.begin(), cables.end(), [output] (const Cable& c)
                                { return c.sourceModule == output.module && c.sourcePort == output.port; });
}

bool RepatchEngine::isCabled (PortRef output, PortRef input) const
{
    const Cable cable { output.module, output.port, input.module, input.port };
    return std::find (cables.begin(), cables.end(), cable) != cables.end();
}

const vexlor::Port* RepatchEngine::outputPort (PortRef output) const
{
    // The reference must name an existing module and output, as it is used as an index directly;
    // those from cables and from the collected sources do.
    return &processor->getGraph().getModule (output.module)->outputs[(size_t) output.port];
}

const vexlor::Port* RepatchEngine::inputPort (PortRef input) const
{
    return &processor->getGraph().getModule (input.module)->inputs[(size_t) input.port];
}

bool RepatchEngine::isPitchInput (PortRef input) const
{
    return inputPort (input)->name.startsWith ("pitch");
}

bool RepatchEngine::isPitchSource (PortRef output) const
{
    const auto& name = outputPort (output)->name;
    // "pitch" may begin a longer name, but the others must match whole, so further control outputs
    // do not pass as pitch.
    return name.startsWith ("pitch") || name == "cvA" || name == "cvB" || name == "cv";
}

// Gates take gates, or an envelope as a trigger, but never from a module they already reach: the
// trigger would come round in a loop.
bool RepatchEngine::canFeedGate (PortRef output, PortRef gateInput) const
{
    return (outputPort (output)->kind == vexlor::gate || moduleHasType (output.module, "env"))
           && ! isReachable (gateInput.module, output.module);
}

float RepatchEngine::rawValue (const juce::String& id, float missing) const
{
    // Raw values are in the knob's own units, the same that setParameter takes, so a value read
    // here can be limited and written back.
    auto* value = processor->getParameterState().getRawParameterValue (id);
    return value != nullptr ? value->load() : missing;
}

juce::String RepatchEngine::keyOf (int module) const
{
    return processor->moduleNameAt (module);
}
