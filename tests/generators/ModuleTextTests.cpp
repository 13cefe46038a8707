/*
 * Checks the text form of one module's settings: a header line with the type code, then one
 * suffix=value line per parameter. moduleText reads the values out of a live processor,
 * isModuleTextFor says whether a text fits a type, and pasteModuleText applies it to the instance
 * given by its key. Because a line holds the suffix and not the instance, text copied from osc1
 * can be pasted onto osc7. Refused text goes through both the check and the paste, and the
 * module's values are compared before and after.
 */
#include "generators/ModuleText.h"
#include "support/ProcessorFixture.h"

using namespace vexlor;
using test::ProcessorFixture;

namespace
{
using ModuleText = ProcessorFixture;
} // namespace

TEST_F (ModuleText, copiesOneModuleAsAHeaderAndSixDecimalLines)
{
    setParameter ("osc1.coarse", 440.0f);
    setParameter ("osc1.transpose", -12.0f);
    setParameter ("osc1.moddest", 3.0f);

    const auto text = moduleText (*processor, "osc1", "osc");
    const auto lines = juce::StringArray::fromTokens (text, "\n", "");

    // Ten parameters and the header make 11 lines. A newline at the end would add an empty twelfth
    // token.
    ASSERT_EQ (lines.size(), 11);
    EXPECT_EQ (lines[0], "kzta-module:osc");
    // The expected text is built from the value read back, so it does not depend on 440 surviving
    // the trip through the normalised parameter exactly.
    EXPECT_EQ (lines[1], "." + juce::String ("coarse=") + juce::String (parameterValue ("osc1.coarse"), 6));
    EXPECT_EQ (lines[3], ".transpose=-12.000000");
    EXPECT_EQ (lines[9], ".moddest=3.000000");
    EXPECT_FALSE (text.containsChar ('\r'));
    EXPECT_FALSE (text.endsWithChar ('\n'));

    // Both tracks of a sequencer, A before B, each suffix led by its track letter.
    const auto seq = juce::StringArray::fromTokens (moduleText (*processor, "seq2", "seq"), "\n", "");
    EXPECT_EQ (seq[0], "kzta-module:seq");
    EXPECT_TRUE (seq[1].startsWith ("A.rate="));
    EXPECT_TRUE (seq[seq.size() - 1].startsWith ("B.s16="));
    // Each track has 23 parameters, so two tracks and the header give 47 lines.
    EXPECT_EQ (seq.size(), 1 + 2 * 23);
}

TEST_F (ModuleText, pastesOntoAnotherModuleOfTheSameTypeAndNoOther)
{
    setParameter ("osc1.coarse", 440.0f);
    setParameter ("osc1.timbre", 7.25f);
    setParameter ("osc1.transpose", 5.0f);
    setParameter ("osc1.modwave", 2.0f);
    const auto text = moduleText (*processor, "osc1", "osc");

    EXPECT_TRUE (isModuleTextFor (text, "osc"));
    ASSERT_TRUE (pasteModuleText (*processor, "osc7", text));
    EXPECT_EQ (processor->getModuleParameterValues ("osc7").size(), 10u);
    // The suffix includes its leading dot, so "osc7" + ".timbre" is a full parameter id. The
    // tolerance grows with the value: about 0.44 at 440, but only 0.006 at 5.
    for (const auto& [suffix, value] : processor->getModuleParameterValues ("osc1"))
        EXPECT_NEAR (parameterValue ("osc7" + suffix), value, 1.0e-3f * (1.0f + std::abs (value))) << suffix;

    // Another type's text is neither offered nor taken.
    const auto warpText = moduleText (*processor, "twsA", "tws");
    EXPECT_FALSE (isModuleTextFor (warpText, "osc"));
    // The whole map is compared exactly, as a refused paste must not write even one value.
    const auto before = processor->getModuleParameterValues ("osc2");
    EXPECT_FALSE (pasteModuleText (*processor, "osc2", warpText));
    EXPECT_EQ (processor->getModuleParameterValues ("osc2"), before);
}

TEST_F (ModuleText, readsHandEditedTextAsTheNumbersItHolds)
{
    // The name on the second parameter line reads as ".sym " with its blank, which matches
    // nothing, so sym keeps 5. The surplus digits of fine are lost in float precision.
    const juce::String edited = "kzta-module:osc\r\n.timbre=3\r\n  .sym = 6.123456789  \r\n.fine=-0.5000000000001\r\n";
    EXPECT_TRUE (isModuleTextFor (edited, "osc")) << "CR LF line ends";
    ASSERT_TRUE (pasteModuleText (*processor, "osc4", edited));

    EXPECT_FLOAT_EQ (parameterValue ("osc4.timbre"), 3.0f);
    EXPECT_NEAR (parameterValue ("osc4.fine"), -0.5f, 1.0e-6f);
    EXPECT_FLOAT_EQ (parameterValue ("osc4.sym"), 5.0f) << "a blank before = names no parameter";

    // Lines ended by a lone CR, as some editors save them, the first line's included, paste the same.
    const juce::String crOnly = "kzta-module:osc\r.timbre=1.5\r.sym=6\r";
    // A split at LF alone would see one single line here, with the values stuck to the type code.
    EXPECT_TRUE (isModuleTextFor (crOnly, "osc"));
    ASSERT_TRUE (pasteModuleText (*processor, "osc5", crOnly));
    EXPECT_FLOAT_EQ (parameterValue ("osc5.timbre"), 1.5f);
    EXPECT_FLOAT_EQ (parameterValue ("osc5.sym"), 6.0f);
}

// Clipboard text comes from anywhere: what is not module text of the right type changes nothing,
// and within module text only finite values for the module's own parameters apply.
TEST_F (ModuleText, hostileTextChangesNothingItDoesNotName)
{
    // A prefix match on osc would let oscx through, and a comparison that ignores case would take
    // the upper-case header. The bare header names the right type but has nothing after it.
    const struct
    {
        const char* what;
        juce::String text;
    } refused[] = {
        { "empty", "" },
        { "the first line alone", "kzta-module:osc" },
        { "another type", "kzta-module:tws\n.timbre=9" },
        { "a longer type code", "kzta-module:oscx\n.timbre=9" },
        { "upper case", "KZTA-MODULE:osc\n.timbre=9" },
        { "no header", ".timbre=9\n.sym=9" },
        { "a header later", "hello\nkzta-module:osc\n.timbre=9" },
    };

    const auto before = processor->getModuleParameterValues ("osc1");
    for (const auto& c : refused)
    {
        EXPECT_FALSE (isModuleTextFor (c.text, "osc")) << c.what;
        EXPECT_FALSE (pasteModuleText (*processor, "osc1", c.text)) << c.what;
        EXPECT_EQ (processor->getModuleParameterValues ("osc1"), before) << c.what;
    }

    // Key and suffix are joined as plain text, so "osc1" + "2.timbre" would spell a parameter of
    // osc12. Its values are kept to show that the paste does not cross over.
    const auto otherModules = processor->getModuleParameterValues ("osc12");
    // The paste counts as done because the header fits, even though most lines apply nothing.
    // 1e999 is beyond the floating-point range and becomes infinite, so it is skipped like inf.
    ASSERT_TRUE (pasteModuleText (*processor, "osc1", "kzta-module:osc\n"
                                                      ".timbre=nan\n"
                                                      ".sym=inf\n"
                                                      ".fine=1e999\n"
                                                      ".modindex=-1e999\n"
                                                      "2.timbre=9\n"
                                                      "osc1.timbre=9\n"
                                                      "no equals sign\n"
                                                      ".coarse=\n"
                                                      ".modfreq=12abc"));

    // These four were never set, so exact equality shows that they were not written at all. For
    // timbre it also covers the line that repeats the instance name.
    EXPECT_EQ (parameterValue ("osc1.timbre"), 2.5f);
    EXPECT_EQ (parameterValue ("osc1.sym"), 5.0f);
    EXPECT_EQ (parameterValue ("osc1.fine"), 0.0f);
    EXPECT_EQ (parameterValue ("osc1.modindex"), 0.0f);
    EXPECT_EQ (processor->getModuleParameterValues ("osc12"), otherModules) << "2.timbre must not reach osc12";
    EXPECT_FLOAT_EQ (parameterValue ("osc1.coarse"), 27.5f) << "no number reads as 0, clamped by the range";
    EXPECT_NEAR (parameterValue ("osc1.modfreq"), 12.0f, 1.0e-3f) << "the number at the start is read";
}
