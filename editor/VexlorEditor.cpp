#include "editor/VexlorEditor.h"

VexlorEditor::VexlorEditor (VexlorProcessor& owner) : juce::AudioProcessorEditor (owner), processor (owner)
{
    setSize (960, 600);
}

void VexlorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1b1d22));
    g.setColour (juce::Colours::white);
    g.setFont (28.0f);
    g.drawText (processor.getName(), getLocalBounds(), juce::Justification::centred);
}
