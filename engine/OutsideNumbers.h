#pragma once

#include <juce_core/juce_core.h>

// Numbers in text from outside the program (host states, patch files, module presets, pasted
// module text, the settings file) are read here and nowhere else. JUCE's own readers keep an
// exponent in an int, which overflows: "1e4294967297" reads as 10, "1e2147483648" as 0, and the
// overflow itself is undefined behaviour. These readers take the same text the same way (blanks
// first, one sign, digits with one point, an exponent; whatever follows is ignored; no digits at
// all read as 0; "inf" and "nan" read as JUCE reads them), with an exponent of any length.
namespace vexlor::outside
{
// A magnitude beyond the largest double reads as infinity, which every reader refuses or clamps
// as it does "inf"; one below the least reads as zero.
double readNumber (juce::StringRef text) noexcept;

// The same as a float: a magnitude beyond the largest float reads as infinity.
float readFloat (juce::StringRef text) noexcept;

// An integer: blanks, one sign, digits up to the first non-digit (0 without digits), held at the
// ends of int where JUCE's reader would wrap.
int readInteger (juce::StringRef text) noexcept;

// A value of a state tree: a number the program stored is taken as it is, text from outside goes
// through the readers above. A bool is read as JUCE reads one: a non-zero integer, "true" or "yes".
double storedNumber (const juce::var& value) noexcept;
int storedInteger (const juce::var& value) noexcept;
bool storedBool (const juce::var& value) noexcept;

// Whether JUCE's own readers read the text's number exactly as readNumber does: the whole text a
// plain decimal of at most 17 digits with an exponent of at most 3, as the program writes numbers.
// The parameter state reads its values with JUCE's reader, so a value of any other form reaches
// it as the number read here.
bool isPlainNumber (juce::StringRef text) noexcept;

// Whether JUCE's readers read the number a text begins with without a fault of their own: an
// exponent of more than nine digits overflows their int, as does the negation of an integer that
// wraps to the most negative int. For text that JUCE's code reads where the program cannot step in
// (the stand-alone wrapper reading its settings file).
bool isWithinJuceReach (juce::StringRef text) noexcept;
} // namespace vexlor::outside
