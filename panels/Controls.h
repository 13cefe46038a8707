#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>
#include <memory>

// The controls the panels are built from, each bound by parameter id to the parameter state for
// its whole life, and the patch socket with the interface it reports cable gestures through.
namespace vexlor
{
class Jack;

// How a jack reports cable gestures; the editor implements it.
class CableHost
{
public:
    virtual ~CableHost() = default;
    virtual void beginCableDrag (Jack* jack) = 0;
    virtual void dragCableTo (juce::Point<int> screenPosition) = 0;
    virtual void endCableDrag (juce::Point<int> screenPosition) = 0;
    virtual void jackRightClicked (Jack* jack) = 0;
};

// A patch socket: 34 by 40 pixels, drawn after its port's signal kind, labelled underneath.
class Jack : public juce::Component
{
public:
    Jack (CableHost* host, int moduleIndex, int jackIndex, int isOutput, int signalKind, const juce::String& label);
    ~Jack() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Where a cable ends, in jack coordinates.
    juce::Point<int> getSocketPoint() const noexcept { return { getWidth() / 2, 13 }; }

    static constexpr int width = 34, height = 40;
    static constexpr int socketHeight = 26; // the socket lies above, the label below

    CableHost* const host;
    const int moduleIndex;  // the module's index in the module graph
    const int jackIndex;    // the port's index within the module's inputs or outputs
    const int isOutput;     // 1 output, 0 input
    const int signalKind;   // the port's kind: 0 control voltage, 1 audio, 2 gate
    const juce::String label;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Jack)
};

// A slider that gives its right button to the knob's hold toggle instead of turning.
class RClickSlider : public juce::Slider
{
public:
    RClickSlider();
    ~RClickSlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    std::function<void()> onRightClick;

private:
    bool rightDown = false;
};

// A rotary knob with a caption and printed scale values; a held knob wears a red ring.
class LabeledKnob : public juce::Component
{
public:
    LabeledKnob (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, const juce::String& caption,
                 int capRole);
    ~LabeledKnob() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    RClickSlider slider;
    juce::Label label;
    const juce::String paramId;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    juce::RangedAudioParameter* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabeledKnob)
};

// A rotary knob without caption or scale.
class MiniKnob : public juce::Component
{
public:
    MiniKnob (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, int capRole);
    ~MiniKnob() override;

    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    RClickSlider slider;
    const juce::String paramId;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MiniKnob)
};

// A drop-down list of a choice parameter; the texts name the parameter's choices in order.
class ModeBox : public juce::Component
{
public:
    ModeBox (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, const juce::StringArray& items);
    ~ModeBox() override;

    void resized() override;

    juce::ComboBox box;
    const juce::String paramId;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeBox)
};

// "-" and "+" around a readout of whole semitones ("+7 ST"); stops at the parameter's range ends.
class SemitoneStepper : public juce::Component
{
public:
    SemitoneStepper (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);
    ~SemitoneStepper() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const juce::String& getReadout() const noexcept { return readout; }

    juce::TextButton minus { "-" }, plus { "+" };

private:
    void step (int delta);

    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    float value = 0.0f;
    juce::String readout { "0 ST" };
    juce::Rectangle<int> readoutArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SemitoneStepper)
};

// A text button that reports its press and its release, each once: JUCE's button also changes
// state on hover and focus, and may pass through "down" twice in one click.
class HoldButton : public juce::TextButton
{
public:
    explicit HoldButton (const juce::String& buttonText);
    ~HoldButton() override;

    void buttonStateChanged() override;

    std::function<void (bool isDown)> onHoldChange;

private:
    bool reportedDown = false;
};

// A text button that clicking switches on and off, bound to a bool parameter for its whole life; a
// switch whose parameter id is unknown still toggles but is bound to nothing.
class SwitchButton : public juce::TextButton
{
public:
    SwitchButton (juce::AudioProcessorValueTreeState& state, const juce::String& paramId,
                  const juce::String& buttonText);
    ~SwitchButton() override;

    const juce::String paramId;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchButton)
};

// A lamp. Its owner writes level (0..1) and colour directly and repaints it.
class Led : public juce::Component
{
public:
    Led();

    void paint (juce::Graphics& g) override;

    // Shows a module's published value (clamped to 0 to 1), repainting only when it moved by more
    // than 0.02, so the poll repaints what changed and no more.
    void follow (float value);

    juce::Colour colour { 0xffd8402e };
    float level = 0.0f;
};

// A jack's socket, centred on x, after its signal kind: a hexagonal nut for audio, a round one in
// the colour given for control voltage and gates, ringed for an output.
void drawJackSocket (juce::Graphics& g, float cx, int signalKind, bool isOutput, juce::Colour colour);

// The text of a knob's scale value: short enough for the 22-pixel boxes around the knob.
juce::String formatKnobValue (float value);
} // namespace vexlor
