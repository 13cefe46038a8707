#pragma once

#include "engine/VexlorProcessor.h"

// QUICK SAVE: the running patch under a fresh random name into "My Patches", and what the
// button shows afterwards.
namespace vexlor
{
struct QuickSaveOutcome
{
    juce::File file;          // the empty file when nothing could be saved
    juce::String buttonText;  // "SAVED" for a while after a save, else "QUICK SAVE"
    juce::String tooltip;
    double labelDeadline = 0; // when "SAVED" gives way, on getMillisecondCounterHiRes; 0 for none
};

constexpr double savedLabelMilliseconds = 2200.0;

// Saves with the given random names at the given time (milliseconds, getMillisecondCounterHiRes).
QuickSaveOutcome quickSavePatch (VexlorProcessor& processor, juce::Random& random, double now);

// The warning a failed quick save shows, without blocking.
void showQuickSaveFailure();

// A warning of something that failed (a save, a load), shown without blocking, as a failed quick
// save shows its own.
void showWarning (const juce::String& title, const juce::String& message);
} // namespace vexlor
