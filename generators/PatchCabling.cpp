/*
 * Draws the cables of a random patch, along with the envelope, gate, mixer and pan settings that
 * go with them. CablingStage gathers control sources and sound voices, leads each chosen voice
 * through gate, filter and special modules, then joins the resulting outputs to the output stage
 * and the effects. CableAdder stands between these choices and the graph and drops cables that are
 * not valid or exceed the stacking limit. A fresh patch and a re-patch share this path, but a
 * re-patch shuffles its modules and channels, while a fresh patch adds extra modulation
 * afterwards.
 */
#include "generators/PatchCabling.h"

#include "engine/ModuleKeys.h"
#include "engine/VexlorProcessor.h"
#include "generators/Draws.h"

namespace vexlor
{
namespace
{
// The ports this stage patches, by module type.
namespace ports
{
// Outputs and inputs are numbered separately, so 0 and 1 occur twice: the first pair are output
// ports, the second pair input ports.
constexpr int oscMain = 0, oscSecond = 1, oscPitch = 0, oscModulation = 1;
constexpr int souPink = 1, souFluct1 = 3, souFluct2 = 4, souQrv = 5, souSrv1 = 6;
constexpr int seqCvA = 0, seqPulseA = 1, seqCvB = 2, seqPulseB = 3;
constexpr int rotCv = 0, rotPulse = 1;
constexpr int penTick = 0, penDivA = 1, penDivB = 2, penRatchet = 3, penTock = 4;
constexpr int midiPitch = 0, midiPulse = 1;
constexpr int kbdPitch = 0;
constexpr int lpgControl = 4; // a gate channel's control input follows its four audio inputs
constexpr int fltControl = 3; // likewise for the filter's three channels
constexpr int spcIn = 0, spcMod = 1, spcAll = 2;
constexpr int shfIn = 0, shfUp = 0;
} // namespace ports

namespace envelopeMode
{
// Floats because they are written straight into the envelope's ".mode" parameter.
constexpr float transient = 0, sustained = 1, cyclic = 2;
}

// A sound source of the patch: its output and the inputs that take pitch and modulation (-1: none).
struct Voice
{
    int module, output, pitchInput, modulationInput;
};

// Makes the stage's cables: only valid ones, and in a re-patch no more into one control input than
// the stacking amount allows.
class CableAdder
{
public:
    // Cables allowed per control input in a re-patch: a stack of 0 gives 1, 0.5 gives 2 and 0.8
    // gives 3.
    CableAdder (ModuleGraph& g, bool repatchMode, float stack)
        : graph (g), repatch (repatchMode), controlLimit (stack > 0.7f ? 3 : stack > 0.0f ? 2 : 1)
    {
    }

    void add (PortRef from, PortRef to)
    {
        const Cable cable { from.module, from.port, to.module, to.port };
        // Must come before the lookup below, which indexes the target module and its input list
        // without checks of its own.
        if (! graph.isValidCable (cable))
            return;

        // Audio inputs are exempt from the limit, since several voices may have to share one mixer
        // or output input.
        const bool audioInput = graph.getModule (to.module)->inputs[(size_t) to.port].kind == audio;
        if (repatch && ! audioInput && made[to] >= controlLimit)
            return;

        // Counts the cable only when the graph accepted it, so a refused one does not use up the
        // input's allowance.
        if (graph.connect (cable))
            ++made[to];
    }

private:
    ModuleGraph& graph;
    bool repatch;
    int controlLimit;
    std::map<PortRef, int> made; // cables this stage made, by destination input
};

// Holds the state of one cabling pass: the source lists, the voices, and counters for the channels
// already taken. It works on the run's own type lists and random generator by reference, so the
// run must outlive it, and an added or moved random draw shifts the choices that follow for the
// same seed.
class CablingStage
{
public:
    explicit CablingStage (PatchRun& r)
        : run (r), processor (r.processor), random (r.random), types (r.types), setter (r.setter()),
          cables (r.processor.getGraph(), r.repatch, r.stack)
    {
    }

    std::vector<PortRef> make()
    {
        orderListsAndChannels();
        collectSources();
        // Tells gateVoice whether the patch has a clocked module; an envelope left without a
        // trigger then need not be the one that keeps the patch moving.
        sequenced = types.has ("seq") || types.has ("rot") || types.has ("pen") || types.has ("loop");
        collectVoices();

        const int voiceCount = (int) voices.size();
        // Density 0 patches a quarter of the voices and density 1 all of them: 1 and 4 out of 4.
        // At least one is asked for, and the loop's own bound covers a patch without voices.
        const int patched = run.repatch && (run.allOscillators || run.allModules)
                                ? voiceCount
                                : juce::jmax (1, draws::rounded (voiceCount * (run.density * 0.75f + 0.25f)));

        for (int i = 0; i < juce::jmin (patched, voiceCount); ++i)
            patchVoice (voices[(size_t) i], i);

        if (! run.repatch)
        {
            scatterModulation();
            stackModulation();
        }

        // Needs the voice outputs made above and fills the list of returns that addEffects reads,
        // so the two calls cannot change places.
        routeOutputs();
        addEffects();
        return voiceOutputs;
    }

private:
    PortRef entry (const char* type, int n, int port) { return { types.instanceIndexOf (processor, type, n), port }; }
    PortRef first (const char* type, int port) { return entry (type, 0, port); }
    // Jack ports count from 0 but parameter names from 1: port 2 gives the module's name followed
    // by "3".
    juce::String channelPrefix (PortRef jack) const { return processor.moduleNameAt (jack.module) + juce::String (jack.port + 1); }
    float uniform (float a, float b) { return draws::uniformFloat (random, a, b); }

    PortRef pick (const std::vector<PortRef>& sources)
    {
        // The list must not be empty; callers test that before they pick.
        return sources[(size_t) random.nextInt ((int) sources.size())];
    }

    void orderListsAndChannels()
    {
        if (! run.repatch)
            return;

        // Emptying a type's list takes its modules out of the whole stage, because later steps ask
        // these lists what there is to patch. It therefore has to happen before any source is
        // collected.
        if (! run.midiOK)
        {
            types.of ("midi").clear();
            types.of ("kbd").clear();
        }
        if (! run.reverbOK)
            types.of ("rev").clear();
        if (! run.delayOK)
            types.of ("dly").clear();

        for (auto& [code, list] : types.all())
            draws::shuffle (list, random);

        // Changes which channel number is used up first. The order is shared by all modules of the
        // type.
        draws::shuffle (lpgOrder, random);
        draws::shuffle (envOrder, random);
        draws::shuffle (fltOrder, random);
    }

    // Pitch sources P, gate sources G, modulation sources M.
    void collectSources()
    {
        // In a fresh patch the order of collecting is the order of use: with one "seq" and one
        // "rot" the first three pitch cables come from the two sequencer outputs and then the
        // "rot", and the fourth starts over.
        for (int n = 0; n < types.count ("seq"); ++n)
        {
            pitchSources.push_back (entry ("seq", n, ports::seqCvA));
            pitchSources.push_back (entry ("seq", n, ports::seqCvB));
            gateSources.push_back (entry ("seq", n, ports::seqPulseA));
            gateSources.push_back (entry ("seq", n, ports::seqPulseB));
        }

        for (int n = 0; n < types.count ("rot"); ++n)
        {
            pitchSources.push_back (entry ("rot", n, ports::rotCv));
            gateSources.push_back (entry ("rot", n, ports::rotPulse));
        }

        for (int n = 0; n < types.count ("pen"); ++n)
        {
            for (int port : { ports::penTick, ports::penTock, ports::penRatchet })
                gateSources.push_back (entry ("pen", n, port));
            // The divided outputs serve as gates only in a re-patch; a fresh patch leaves them
            // uncabled here.
            if (run.repatch)
                for (int port : { ports::penDivA, ports::penDivB })
                    gateSources.push_back (entry ("pen", n, port));
        }

        for (int n = 0; n < types.count ("sou"); ++n)
        {
            for (int port : { ports::souFluct1, ports::souFluct2, ports::souQrv })
                modulationSources.push_back (entry ("sou", n, port));
            if (! run.repatch)
                pitchSources.push_back (entry ("sou", n, ports::souSrv1));
        }

        if (run.repatch)
        {
            draws::shuffle (pitchSources, random);
            draws::shuffle (gateSources, random);
            draws::shuffle (modulationSources, random);
        }
    }

    void collectVoices()
    {
        // Both types are cabled with the same port numbers, the oscillator's.
        for (auto* type : { "osc", "tws" })
            for (int n = 0; n < types.count (type); ++n)
                voices.push_back ({ types.instanceIndexOf (processor, type, n), ports::oscMain, ports::oscPitch, ports::oscModulation });

        // Without an oscillator the first noise source's pink noise is the one voice.
        if (voices.empty() && types.has ("sou"))
            voices.push_back ({ first ("sou", 0).module, ports::souPink, -1, -1 });

        if (! run.repatch)
            return;

        // The shuffle decides which voices density leaves out, and which one becomes voice 0 with
        // its special treatment in patchVoice and gateVoice.
        draws::shuffle (voices, random);
        for (auto& voice : voices)
            if (processor.moduleNameAt (voice.module).startsWith ("osc") && random.nextBool())
                voice.output = ports::oscSecond;
    }

    // Cables one voice's pitch and modulation inputs, then follows its sound: "end" is the output
    // reached so far, and each module put in the path takes a cable from it and becomes the new
    // end.
    void patchVoice (const Voice& voice, int i)
    {
        // A fresh patch is always melodic and makes no draw here; a re-patch draws against the
        // melodic amount.
        const bool melodicOK = ! run.repatch || random.nextFloat() < run.melodic;
        const float d = run.density;
        const PortRef pitch { voice.module, voice.pitchInput };
        const PortRef modulation { voice.module, voice.modulationInput };

        if (voice.pitchInput >= 0)
        {
            // Pitch sources are dealt out in turn, and the counter moves on only for voices that
            // take one. Otherwise a modulation source may drive the pitch, except on the first
            // voice of a re-patch.
            if (melodicOK && ! pitchSources.empty())
                cables.add (pitchSources[(size_t) (pitchCount++ % (int) pitchSources.size())], pitch);
            else if (! modulationSources.empty() && ! (run.repatch && i == 0))
                cables.add (pick (modulationSources), pitch);

            if (types.has ("midi"))
            {
                const float r = random.nextFloat();
                // The chance of a MIDI pitch cable rises from 0.35 at density 0 to 0.85 at density
                // 1. It comes on top of the cable above, so in a re-patch the stacking limit can
                // still turn it away.
                if (r < d * 0.5f + 0.35f)
                    cables.add ({ translatorIndex, ports::midiPitch }, pitch);
            }

            if (types.has ("kbd"))
                cables.add (first ("kbd", ports::kbdPitch), pitch);
        }

        if (voice.modulationInput >= 0 && ! modulationSources.empty())
        {
            const float r = random.nextFloat();
            // From 0.15 at density 0 to 0.95 at density 1.
            if (r < d * 0.8f + 0.15f)
            {
                cables.add (pick (modulationSources), modulation);
                // The second pick is independent of the first and may name the same source.
                if (! run.repatch && d > 0.8f && modulationSources.size() >= 2)
                    cables.add (pick (modulationSources), modulation);
            }
        }

        PortRef end { voice.module, voice.output };

        // Four channels per gate module, so two modules serve eight voices. A voice beyond that
        // goes through a filter channel instead, if one is free.
        if (types.has ("lpg") && lpgCount < 4 * types.count ("lpg"))
        {
            end = gateVoice (end, i);
        }
        else if (hasFreeFilterChannel())
        {
            const auto filter = takeFilterChannel();
            cables.add (end, filter);
            // A filter channel's audio input and its output have the same port number, so one
            // PortRef serves as the cable's destination and then as the next source. Gate channels
            // work the same way.
            end = filter;
        }

        if (hasFreeFilterChannel())
        {
            const float r = random.nextFloat();
            // A gated voice gets its filter here with a chance of 0.1 to 0.85 over the density
            // range; an ungated one that already passed a filter may get a second.
            if (r < d * 0.75f + 0.1f)
            {
                const auto filter = takeFilterChannel();
                cables.add (end, filter);
                if (! modulationSources.empty())
                {
                    const float r2 = random.nextFloat();
                    // Channel 2 of a filter has its control input at port 5, three above the audio
                    // input.
                    if (r2 < d * 0.75f + 0.15f)
                        cables.add (pick (modulationSources), { filter.module, filter.port + ports::fltControl });
                }
                end = filter;
            }
        }

        if (i == 0 && types.has ("spc"))
        {
            cables.add (end, first ("spc", ports::spcIn));
            if (types.has ("sou"))
                cables.add (first ("sou", ports::souPink), first ("spc", ports::spcMod));
            end = first ("spc", ports::spcAll);
        }

        // The shifter takes the last voice of all, so only a patch that plays every voice has one.
        if (types.has ("shf") && i == (int) voices.size() - 1)
        {
            cables.add (end, first ("shf", ports::shfIn));
            end = first ("shf", ports::shfUp);
        }

        // One entry per patched voice, in the order patched; routeOutputs deals them to the sinks
        // and addEffects sends the first two.
        voiceOutputs.push_back (end);
    }

    // The voice through the next free gate channel, opened by an envelope channel when one is free;
    // returns the gate channel's output.
    PortRef gateVoice (PortRef source, int i)
    {
        const int gates = types.count ("lpg");
        // Takes the same channel on every module before moving to the next channel: with two
        // modules, counts 0 to 3 give module 0, module 1, module 0, module 1, the last two on the
        // second channel in lpgOrder. The caller has made sure that a module exists, which the
        // division needs, and that a channel is free.
        const int channel = lpgOrder[(size_t) ((lpgCount / gates) % 4)];
        const PortRef gate { types.instanceIndexOf (processor, "lpg", lpgCount % gates), channel };
        ++lpgCount;
        cables.add (source, gate);
        const auto gatePrefix = channelPrefix (gate);

        if (! (types.has ("env") && envCount < 4 * types.count ("env")))
        {
            // With no envelope to drive the control input, the gate's own level is raised instead
            // of staying at the 0 an enveloped gate gets below.
            setter.set (gatePrefix + ".mode", 1);
            setter.set (gatePrefix + ".level", uniform (5.0f, 8.0f));
            return gate;
        }

        // The envelope's output, its trigger input and its parameters share one channel number.
        const int envelopes = types.count ("env");
        const int envelopeChannel = envOrder[(size_t) ((envCount / envelopes) % 4)];
        const PortRef envelope { types.instanceIndexOf (processor, "env", envCount % envelopes), envelopeChannel };
        ++envCount;
        const auto envelopePrefix = channelPrefix (envelope);
        cables.add (envelope, { gate.module, gate.port + ports::lpgControl });

        bool triggered = false;
        if (! run.repatch || i != 0)
        {
            if (! gateSources.empty())
            {
                // Gate sources are dealt out in turn like the pitch sources, so several envelopes
                // share a source once the list has been used up.
                cables.add (gateSources[(size_t) (gateCount++ % (int) gateSources.size())], envelope);
                triggered = true;
            }
            else if (types.has ("midi"))
            {
                cables.add ({ translatorIndex, ports::midiPulse }, envelope);
            }
        }
        else
        {
            setter.set (envelopePrefix + ".mode", envelopeMode::cyclic);
            setter.set (envelopePrefix + ".attack", uniform (0.02f, 0.8f));
            cycled = true;
            triggered = ! gateSources.empty();
        }

        if (triggered)
        {
            const float r = random.nextFloat();
            if (r < 0.75f)
            {
                setter.set (envelopePrefix + ".mode", envelopeMode::transient);
                setter.set (envelopePrefix + ".attack", uniform (0.001f, 0.25f));
            }
            else
            {
                setter.set (envelopePrefix + ".mode", envelopeMode::sustained);
                setter.set (envelopePrefix + ".attack", uniform (0.001f, 0.02f));
            }
        }
        else if (! sequenced && ! cycled)
        {
            // The first envelope without a trigger in an unsequenced patch keeps it moving by
            // itself. This sets cycled, so later ones take the MIDI settings below when there is a
            // MIDI module.
            runFree (envelopePrefix);
        }
        else if (types.has ("midi"))
        {
            setter.set (envelopePrefix + ".mode", envelopeMode::sustained);
            setter.set (envelopePrefix + ".attack", uniform (0.001f, 0.4f));
        }
        else
        {
            runFree (envelopePrefix);
        }

        setter.set (envelopePrefix + ".decay", uniform (0.08f, 2.2f));
        const int gateMode = random.nextInt (3);
        // One of the modes 0, 1 and 2, with equal chance.
        setter.set (gatePrefix + ".mode", (float) gateMode);
        // Level 0 leaves the opening of the gate to the envelope's cable.
        setter.set (gatePrefix + ".level", 0.0f);
        return gate;
    }

    // An envelope without a trigger of its own cycles by itself, slowly.
    void runFree (const juce::String& envelopePrefix)
    {
        setter.set (envelopePrefix + ".mode", envelopeMode::cyclic);
        setter.set (envelopePrefix + ".attack", uniform (0.2f, 2.5f));
        cycled = true;
    }

    bool hasFreeFilterChannel() { return types.has ("flt") && fltCount < 3 * types.count ("flt"); }

    PortRef takeFilterChannel()
    {
        // The same rotation over modules and channels as for the gates, with three channels each.
        // Call it only after hasFreeFilterChannel: without a filter the division is by zero, and
        // past the last free channel it would hand out used ones again.
        const int filters = types.count ("flt");
        const PortRef filter { types.instanceIndexOf (processor, "flt", fltCount % filters), fltOrder[(size_t) ((fltCount / filters) % 3)] };
        ++fltCount;
        return filter;
    }

    void scatterModulation()
    {
        const float d = run.density;
        if (! (d > 0.55f) || modulationSources.empty())
            return;

        // Density 0.75 gives 3 rounds and density 1 gives 6. A round may add nothing, as when the
        // voice drawn has no modulation input or neither a filter nor a gate is there to take the
        // cable.
        for (int k = draws::rounded ((d - 0.5f) * 12.0f); k > 0; --k)
        {
            const auto source = pick (modulationSources);

            if (! voices.empty() && random.nextBool())
            {
                // Draws from all collected voices, including those that density left unpatched.
                const auto& voice = voices[(size_t) random.nextInt ((int) voices.size())];
                if (voice.modulationInput >= 0)
                    cables.add (source, { voice.module, voice.modulationInput });
            }
            else if (types.has ("flt"))
            {
                const int f = random.nextInt (types.count ("flt"));
                const int c = random.nextInt (3);
                cables.add (source, entry ("flt", f, c + ports::fltControl));
            }
            else if (types.has ("lpg"))
            {
                const int g = random.nextInt (types.count ("lpg"));
                const int c = random.nextInt (4);
                cables.add (source, entry ("lpg", g, c + ports::lpgControl));
            }
        }
    }

    void stackModulation()
    {
        const float s = run.freshStack;
        if (! (s > 0.01f) || modulationSources.empty() || voices.empty())
            return;

        // Four voices at a stack of 0.5 give 6 rounds. The per-input limit does not hold here,
        // since CableAdder applies it only in a re-patch.
        for (int k = draws::rounded ((float) voices.size() * s * 3.0f); k > 0; --k)
        {
            const auto& voice = voices[(size_t) random.nextInt ((int) voices.size())];
            if (voice.modulationInput >= 0)
                cables.add (pick (modulationSources), { voice.module, voice.modulationInput });
        }
    }

    // Chooses where voices end (sinks) and where effects come back (returns), preferring "rtr" to
    // "mix" and falling back to the bridge's own inputs. Then it deals the voice outputs over the
    // sinks.
    void routeOutputs()
    {
        if (types.has ("rtr"))
        {
            const int panner = first ("rtr", 0).module;
            // The first two channels carry voices and the last two effects; all four go on to the
            // bridge inputs of the same number.
            sinks = { { panner, 0 }, { panner, 1 } };
            returns = { { panner, 2 }, { panner, 3 } };
            for (int k = 0; k < 4; ++k)
                cables.add ({ panner, k }, { bridgeIndex, k });
            setPans ({ -0.7f, 0.7f, -0.35f, 0.35f });
        }
        else if (types.has ("mix"))
        {
            const int mixer = first ("mix", 0).module;
            // Of the mixer's six inputs, four take voices and two take effects; its two outputs
            // feed the bridge.
            sinks = { { mixer, 0 }, { mixer, 1 }, { mixer, 2 }, { mixer, 3 } };
            returns = { { mixer, 4 }, { mixer, 5 } };
            cables.add ({ mixer, 0 }, { bridgeIndex, 0 });
            cables.add ({ mixer, 1 }, { bridgeIndex, 1 });
            setPans ({ -0.8f, 0.8f });

            for (int c = 1; c <= 6; ++c)
            {
                const auto prefix = processor.moduleNameAt (mixer) + juce::String (c);
                setter.set (prefix + ".level", 6.0f);
                const float r = random.nextFloat();
                // Spreads the channels between -0.8 and 0.8; a draw of 0.5 lands in the centre.
                setter.set (prefix + ".pan", r * 1.6f - 0.8f);
            }
        }
        else
        {
            sinks = { { bridgeIndex, 0 }, { bridgeIndex, 1 } };
            // Bridge input 1 is a sink as well as the first return, which is why addEffects starts
            // at the second return in this case.
            returns = { { bridgeIndex, 1 }, { bridgeIndex, 2 }, { bridgeIndex, 3 } };
            setPans ({ -0.25f, 0.25f });
        }

        if (run.repatch)
            draws::shuffle (sinks, random);

        // Wraps round when there are more voices than sinks: with four sinks the fifth voice joins
        // the first. Each branch above sets at least two sinks, so the remainder never divides by
        // zero.
        for (size_t k = 0; k < voiceOutputs.size(); ++k)
            cables.add (voiceOutputs[k], sinks[k % sinks.size()]);
    }

    void setPans (std::initializer_list<float> pans)
    {
        int channel = 1;
        for (float pan : pans)
            setter.set ("out.pan" + juce::String (channel++), pan);
    }

    void addEffects()
    {
        if (! (run.density > 0.18f))
            return;

        // Without a voice output these sends name no source, and the adder refuses them.
        const PortRef none;
        const auto firstVoice = voiceOutputs.empty() ? none : voiceOutputs[0];
        // A lone voice feeds both sides of the reverb.
        const auto secondVoice = voiceOutputs.size() > 1 ? voiceOutputs[1] : firstVoice;
        const auto returnAt = [this] (int k) { return returns[(size_t) juce::jmin (k, (int) returns.size() - 1)]; };

        // Two returns, as with "rtr" or "mix", hold just one stereo pair, so the delay runs into
        // the reverb and only the reverb comes back. With three returns the effects run side by
        // side below.
        if (types.has ("dly") && types.has ("rev") && returns.size() < 3)
        {
            const int delay = first ("dly", 0).module, reverb = first ("rev", 0).module;
            cables.add (firstVoice, { delay, 0 });
            cables.add ({ delay, 0 }, { reverb, 0 });
            cables.add ({ delay, 1 }, { reverb, 1 });
            cables.add ({ reverb, 0 }, returnAt (0));
            cables.add ({ reverb, 1 }, returnAt (1));
            return;
        }

        const bool direct = ! types.has ("rtr") && ! types.has ("mix");
        // Skips the return that shares its bridge input with a voice sink.
        int k = direct ? 1 : 0;

        if (types.has ("dly"))
        {
            const int delay = first ("dly", 0).module;
            cables.add (firstVoice, { delay, 0 });
            if (voiceOutputs.size() >= 2)
                cables.add (secondVoice, { delay, 1 });
            // The delay comes back on one return and moves k on, so the reverb starts at the next.
            if (k < (int) returns.size())
                cables.add ({ delay, 0 }, returns[(size_t) k++]);
        }

        if (types.has ("rev"))
        {
            const int reverb = first ("rev", 0).module;
            cables.add (firstVoice, { reverb, 0 });
            cables.add (secondVoice, { reverb, 1 });
            if (k < (int) returns.size())
            {
                cables.add ({ reverb, 0 }, returns[(size_t) k]);
                // After a delay in the direct case k is 2, the last return; returnAt(3) falls back
                // to it, and both reverb outputs meet at bridge input 3. Without a delay they take
                // inputs 2 and 3.
                cables.add ({ reverb, 1 }, returnAt (k + 1));
            }
        }
    }

    PatchRun& run;
    VexlorProcessor& processor;
    juce::Random& random;
    PatchTypeLists& types;
    ParameterSetter setter;
    CableAdder cables;

    // Order in which each module's channels are used; it stays ascending in a fresh patch.
    std::vector<int> lpgOrder { 0, 1, 2, 3 }, envOrder { 0, 1, 2, 3 }, fltOrder { 0, 1, 2 };
    std::vector<PortRef> pitchSources, gateSources, modulationSources;
    std::vector<Voice> voices;
    std::vector<PortRef> voiceOutputs, sinks, returns;
    // The first three count channels taken across all modules of a type; the last two are
    // positions in the pitch and gate rotations and may run past the list's size.
    int lpgCount = 0, envCount = 0, fltCount = 0, pitchCount = 0, gateCount = 0;
    bool cycled = false, sequenced = false;
};
} // namespace

std::vector<PortRef> cableRandomPatch (PatchRun& run)
{
    // Each call builds a new stage, so channel counters and stacking counts start from zero and
    // cables already in the graph do not count towards the limit.
    return CablingStage (run).make();
}
} // namespace vexlor
