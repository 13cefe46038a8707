/*
 * Holds the tables a random patch is drawn from and answers where a module key sorts in signal
 * flow, how many instances of a type may be racked and which key an instance has. Nothing here
 * changes after it is built; randomness comes from the caller's generator, which the name
 * functions advance by two draws. flowOrderRank takes full keys and strips their suffix itself,
 * while instanceLimit and instanceIdFor compare bare type codes.
 */
#include "generators/PatchIdeas.h"

#include "engine/CabinetLayout.h"
#include "engine/ModuleKeys.h"

namespace vexlor
{
const std::vector<PatchIdea>& patchIdeas()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A code repeated in the required list asks for that many instances: "Generative Drone"
    // needs two "osc".
    static const std::vector<PatchIdea> ideas = {
        { "Sequenced Voice",  { "midi", "seq", "osc", "env", "lpg", "out" },        { "rev", "dly", "flt", "osc", "sou", "shf" } },
        { "West Coast Bloom", { "midi", "osc", "env", "lpg", "out" },               { "rev", "kbd", "osc", "sou", "flt", "dly" } },
        { "Generative Drone", { "osc", "osc", "env", "lpg", "sou", "out" },         { "flt", "rev", "shf", "dly", "spc" } },
        { "Pendulum Rhythm",  { "midi", "pen", "seq", "osc", "env", "lpg", "out" }, { "dly", "rev", "osc", "flt", "sou" } },
        { "Rotary Melody",    { "rot", "osc", "env", "lpg", "out" },                { "dly", "rev", "flt", "tws", "sou" } },
        { "Spectral Study",   { "sou", "osc", "spc", "env", "lpg", "out" },         { "rev", "seq", "dly", "flt" } },
        { "Twisted Machine",  { "seq", "tws", "env", "lpg", "out" },                { "shf", "dly", "rev", "flt", "sou", "osc" } },
        { "Quad Spatial",     { "seq", "osc", "osc", "env", "lpg", "rtr", "out" },  { "rev", "sou", "dly" } },
        { "Noise Laboratory", { "sou", "pen", "flt", "lpg", "env", "out" },         { "rev", "dly", "shf", "osc", "spc" } },
        { "Mixed Ensemble",   { "seq", "osc", "osc", "env", "lpg", "mix", "out" },  { "rev", "dly", "flt", "sou", "tws" } },
    };
    return ideas;
}

const std::array<const char*, 40> patchNameAdjectives = {
    "Velvet", "Copper", "Glass", "Hollow", "Distant", "Amber", "Cobalt", "Salt", "Iron", "Paper",
    "Quiet", "Silver", "Static", "Tidal", "Woven", "Lucid", "Feral", "Humid", "Marbled", "Opal",
    "Pale", "Slow", "Bright", "Bitter", "Cinder", "Dusty", "Electric", "Frayed", "Granite", "Idle",
    "Lunar", "Mossy", "Nervous", "Ochre", "Patient", "Restless", "Sodium", "Tender", "Vacant", "Warm",
};

const std::array<const char*, 36> patchNameNouns = {
    "Pendulum", "Drift", "Bloom", "Lattice", "Cascade", "Engine", "Chorus", "Circuit", "Orbit",
    "Ritual", "Weather", "Chamber", "Garden", "Harbour", "Mantra", "Beacon", "Tide", "Ladder",
    "Rain", "Bell", "Motor", "Thread", "Spiral", "Field", "Hymn", "Lantern", "Meridian",
    "Nocturne", "Parade", "Quarry", "Signal", "Terrace", "Undertow", "Verge", "Window", "Anchor",
};

juce::String randomPatchName (juce::Random& random)
{
    // Two separate statements fix the order of the draws. Inside one expression the operands could
    // be evaluated in either order, and the same seed could then give different names.
    const int adjective = random.nextInt ((int) patchNameAdjectives.size());
    const int noun = random.nextInt ((int) patchNameNouns.size());
    return juce::String (patchNameAdjectives[(size_t) adjective]) + " " + patchNameNouns[(size_t) noun];
}

juce::String makeRandomPatchName (juce::Random& random)
{
    return randomPatchName (random);
}

int flowOrderRank (const juce::String& key)
{
    static const juce::StringArray flowOrder { "midi", "kbd", "seq", "rot", "pen", "sou", "osc",
                                               "tws",  "flt", "spc", "shf", "env", "lpg", "mm",
                                               "dly",  "rev", "loop", "mix", "rtr", "out" };

    auto code = key;
    // Strips trailing digits and capitals to get from a key to its type: "osc2" and "oscB" both
    // become "osc", rank 6. A key made only of such characters ends up empty, is not found and
    // ranks 99.
    while (code.isNotEmpty())
    {
        const auto last = code.getLastCharacter();
        if (! juce::CharacterFunctions::isDigit (last) && ! (last >= 'A' && last <= 'Z'))
            break;
        code = code.dropLastCharacters (1);
    }

    const int rank = flowOrder.indexOf (code);
    return rank >= 0 ? rank : 99;
}

int instanceLimit (const juce::String& typeCode)
{
    if (typeCode == "midi" || typeCode == "out")
        return 1;
    return cabinet::moduleSlotWidth (typeCode) == 2 ? 12 : 24;
}

juce::String instanceIdFor (const juce::String& typeCode, int n)
{
    // The single-instance types ignore n, so keeping to one of them is up to the caller, through
    // instanceLimit.
    if (typeCode == "midi" || typeCode == "out")
        return typeCode;

    // The utility and the program computer are never racked by a generator.
    if (typeCode == "mm" || typeCode == "prg")
        return {};

    // The pool's own size decides here, so a number below instanceLimit can still give an empty
    // key.
    for (const auto& pool : modulePools)
        if (typeCode == pool.typeCode)
            return juce::isPositiveAndBelow (n, pool.instances) ? pool.instanceName (n) : juce::String();

    return {};
}
} // namespace vexlor
