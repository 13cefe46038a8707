// Opens the editor on a full 24-bay cabinet playing a random patch and reports the CPU time of one
// tick of its 30 Hz poll, together with the painting that tick asks for, separately for idle and
// playing ticks and with the cable FLOW animation off and on, at the zoom of 1 and at the zoom a
// first opening takes on a 1920 x 1080 screen, which fits the cabinet to it. The figures of a
// finish are printed beside those of "Classic Silver", and so are the costs of the first paint of
// the whole cabinet and of a change of finish.
//
//   kzta_editor_bench [--ticks N] [--seed S] [--flow on|off] [--zoom 1|fit] [--finish F]
//
// F is the finish's index (5 is the animated "Aurora"); with Aurora each figure is an average over
// one whole period of its drift, 720 ticks, unless --ticks says otherwise.
//
// The editor is shown in no window, so no display is needed: a window's peer collects the areas
// that components ask to have repainted and paints them into an image with JUCE's software
// renderer, clipped to those areas, before it copies them to the screen; this does the same with
// the editor's repaints, in the same calls, and leaves out only the copy to the screen, which is
// the X server's work. The audio runs between ticks as the audio thread would, and is not timed.
//
// Three kinds of tick: playing (audio with a phrase of chords before each tick), quiet (three
// seconds after the last note, the engine still running, so that what the patch plays by itself
// still moves) and idle (no audio between ticks: nothing changes, as with nothing playing).

#include "editor/VexlorEditor.h"
#include "engine/CabinetLayout.h"
#include "panels/Theme.h"
#include "tests/support/RepaintRecorder.h"
#include "tests/support/TemporaryHome.h"

using vexlor::test::PeerStandIn;
#include <ctime>
#include <iostream>
#include <map>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int samplesPerTick = 1600; // the poll's 30 Hz at 48 kHz

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

// The processor's audio between two ticks, with or without the phrase: a chord of three notes
// every half second, held for a third of a second, walking through four chords.
class Player
{
public:
    explicit Player (VexlorProcessor& p) : processor (p) {}

    void playOneTick (bool withNotes)
    {
        const auto end = position + samplesPerTick;
        while (position < end)
        {
            const int n = (int) juce::jmin ((juce::int64) blockSize, end - position);
            midi.clear();
            if (withNotes)
                addChordEvents (n);

            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);
            processor.processBlock (view, midi);
            position += n;
        }
    }

    // Lets every held note go, so that the next phrase starts clean.
    void releaseAll()
    {
        midi.clear();
        for (const int note : held)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        held.clear();
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, blockSize);
        processor.processBlock (view, midi);
        position += blockSize;
    }

private:
    void addChordEvents (int samples)
    {
        static constexpr int chords[4][3] = { { 48, 55, 64 }, { 45, 52, 60 }, { 41, 48, 57 }, { 43, 50, 59 } };
        const auto period = (juce::int64) (sampleRate / 2.0);
        const auto length = (juce::int64) (sampleRate / 3.0);

        for (auto t = position; t < position + samples; ++t)
        {
            const auto offset = (int) (t - position);
            if (t % period == length)
            {
                for (const int note : held)
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), offset);
                held.clear();
            }
            else if (t % period == 0)
            {
                for (const int note : chords[(size_t) ((t / period) % 4)])
                {
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), offset);
                    held.push_back (note);
                }
            }
        }
    }

    VexlorProcessor& processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    std::vector<int> held;
    juce::int64 position = 0;
};

struct TickCost
{
    double pollMilliseconds = 0.0;
    double paintMilliseconds = 0.0;
    double paintedPixels = 0.0;
};

int argumentAfter (const juce::StringArray& args, const juce::String& name, int fallback)
{
    const int i = args.indexOf (name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].getIntValue() : fallback;
}

int occupiedBays (VexlorProcessor& processor)
{
    int bays = 0;
    const int size = processor.getCabinetSize();
    for (const auto& entry : processor.getCabinetLayout())
        if (entry.bay < size)
            bays += vexlor::cabinet::moduleSlotWidth (entry.key);
    return bays;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    if (args.contains ("--help"))
    {
        std::cout << "usage: kzta_editor_bench [--ticks N] [--seed S] [--flow on|off] [--zoom 1|fit] [--finish F]"
                     "   (needs no display)\n";
        return 0;
    }
    const int finish = juce::jlimit (0, vexlor::numThemes - 1, argumentAfter (args, "--finish", 0));
    const int driftPeriod = 720;
    const int ticks = juce::jmax (1, argumentAfter (args, "--ticks", finish == vexlor::auroraThemeIndex ? driftPeriod : 300));
    const int seed = argumentAfter (args, "--seed", 7);
    const auto option = [&] (const char* name) { return args.contains (name) ? args[args.indexOf (name) + 1] : juce::String(); };
    const auto onlyFlow = option ("--flow");
    const auto onlyZoom = option ("--zoom");

    // The finish asked for, then Classic Silver to compare it with.
    std::vector<int> finishes { finish };
    if (finish != 0)
        finishes.push_back (0);
    const auto finishName = [] (int f) { return juce::String (vexlor::themeTable[(size_t) f].name); };

    // The editor reads settings and preset folders: they come from an empty home of its own.
    vexlor::test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI gui;

    VexlorProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    auto state = processor.getParameterState().state;
    state.setProperty ("opened", true, nullptr);
    state.setProperty ("zoom", 1.0, nullptr);
    state.setProperty ("theme", finish, nullptr);
    processor.setCabinetSize (24);
    processor.generateRandomPatch (seed, false);

    VexlorEditor editor (processor);
    editor.setVisible (true);
    editor.setSize (editor.getDesignWidth(), editor.getDesignHeight());
    PeerStandIn peer (editor);
    Player player (processor);

    // The first paint of the whole editor, with nothing drawn before.
    const double openStart = threadCpuSeconds();
    peer.paintFrame();
    const double firstPaint = (threadCpuSeconds() - openStart) * 1000.0;

    juce::TextButton* flowButton = nullptr;
    for (auto* child : editor.getContent().getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "FLOW")
            flowButton = button;
    if (flowButton == nullptr)
    {
        std::cerr << "the editor has no FLOW button\n";
        return 1;
    }

    // What a first opening fits the cabinet to, on a screen without a window manager's panels and
    // with a typical title bar and border around the window.
    juce::Displays::Display screen;
    screen.totalArea = screen.userArea = { 0, 0, 1920, 1080 };
    const double fitZoom = std::min (1.0, VexlorEditor::fitZoomFor (&screen, { 30, 4, 4, 4 }, editor.getDesignWidth(),
                                                                    editor.getDesignHeight()));

    std::cout << "Editor on a " << processor.getCabinetSize() << "-bay cabinet, " << occupiedBays (processor)
              << " bays racked, " << processor.createCableSnapshot().size() << " cables, random patch " << seed
              << " (" << state.getProperty ("patchIdea").toString() << "), " << editor.getWidth() << " x "
              << editor.getHeight() << " pixels at zoom 1; " << ticks << " ticks each\n\n";

    // A change of finish repaints everything: the poll's own work is left out.
    const auto changeFinish = [&] (int to)
    {
        const double start = threadCpuSeconds();
        editor.applyFinish (to);
        peer.paintFrame();
        return (threadCpuSeconds() - start) * 1000.0;
    };
    std::printf ("first paint at zoom 1 in %s: %.1f ms\n", finishName (finish).toRawUTF8(), firstPaint);
    {
        constexpr int changes = 5;
        std::map<int, double> changeCost;
        for (int round = 0; round < changes; ++round)
            for (const int to : { finish == 0 ? 1 : 0, finish })
                changeCost[to] += changeFinish (to) / changes;
        for (const auto& [to, cost] : changeCost)
            std::printf ("a change of finish to %s, then its paint at zoom 1: %.1f ms\n", finishName (to).toRawUTF8(), cost);
        std::printf ("\n");
    }

    enum class Audio { stopped, noNotes, phrase };
    const auto runTicks = [&] (int count, Audio audio)
    {
        TickCost cost;
        for (int t = 0; t < count; ++t)
        {
            if (audio != Audio::stopped)
                player.playOneTick (audio == Audio::phrase);

            const double start = threadCpuSeconds();
            editor.timerCallback();
            const double polled = threadCpuSeconds();
            cost.paintedPixels += (double) peer.paintFrame();
            const double painted = threadCpuSeconds();

            cost.pollMilliseconds += (polled - start) * 1000.0;
            cost.paintMilliseconds += (painted - polled) * 1000.0;
        }
        cost.pollMilliseconds /= count;
        cost.paintMilliseconds /= count;
        cost.paintedPixels /= count;
        return cost;
    };

    struct Phase
    {
        const char* name;
        Audio audio;
        int warmUpTicks;
    };
    // Playing first; then three seconds after the last note with the engine running; then the
    // engine stopped, once the last pulses have run off the cables.
    const Phase phases[] = { { "playing", Audio::phrase, 30 }, { "quiet", Audio::noNotes, 90 }, { "idle", Audio::stopped, 15 } };

    std::printf ("%-6s %-6s %-8s", "zoom", "FLOW", "ticks");
    for (const int f : finishes)
        std::printf (" | %-36s", finishName (f).toRawUTF8());
    std::printf ("\n%-6s %-6s %-8s", "", "", "");
    for (size_t f = 0; f < finishes.size(); ++f)
        std::printf (" | %11s %8s %15s", "ms per tick", "paint ms", "pixels painted");
    std::printf ("\n");

    for (const auto& [zoomName, zoom] : { std::pair { "1", 1.0 }, std::pair { "fit", fitZoom } })
    {
        if (onlyZoom.isNotEmpty() && onlyZoom != zoomName)
            continue;

        // The whole cabinet shows, whatever screen there may be.
        editor.setZoom (zoom);
        editor.setSize ((int) std::lround (editor.getDesignWidth() * zoom), (int) std::lround (editor.getDesignHeight() * zoom));

        // Per FLOW setting and phase, the cost in each finish; each finish runs the whole sequence
        // of phases, as a player would who opens the editor in it.
        std::map<bool, std::vector<std::vector<TickCost>>> costs;
        for (const int f : finishes)
        {
            // The first frame in a finish paints everything and fills the caches; it is not a
            // tick's cost.
            editor.applyFinish (f);
            peer.paintFrame();

            for (const bool flow : { false, true })
            {
                if (onlyFlow.isNotEmpty() && onlyFlow != (flow ? "on" : "off"))
                    continue;

                flowButton->setToggleState (flow, juce::dontSendNotification);
                editor.onFlowClicked();

                auto& perPhase = costs[flow];
                perPhase.resize (std::size (phases));
                for (size_t p = 0; p < std::size (phases); ++p)
                {
                    const auto& phase = phases[p];
                    if (phase.audio != Audio::phrase)
                        player.releaseAll();
                    runTicks (phase.warmUpTicks, phase.audio == Audio::stopped ? Audio::noNotes : phase.audio);
                    if (phase.audio == Audio::stopped)
                        runTicks (phase.warmUpTicks, phase.audio);

                    perPhase[p].push_back (runTicks (ticks, phase.audio));
                }
            }
        }

        for (const auto& [flow, perPhase] : costs)
            for (size_t p = 0; p < perPhase.size(); ++p)
            {
                std::printf ("%-6.2f %-6s %-8s", zoom, flow ? "on" : "off", phases[p].name);
                for (const auto& cost : perPhase[p])
                    std::printf (" | %11.3f %8.3f %15.0f", cost.pollMilliseconds + cost.paintMilliseconds,
                                 cost.paintMilliseconds, cost.paintedPixels);
                std::printf ("\n");
            }

        if (costs.size() == 2)
            for (size_t f = 0; f < finishes.size(); ++f)
            {
                const auto total = [&] (bool flow, size_t p)
                {
                    const auto& cost = costs[flow][p][f];
                    return cost.pollMilliseconds + cost.paintMilliseconds;
                };
                std::printf ("FLOW on / off at zoom %.2f in %s: playing %.2f, quiet %.2f, idle %.2f\n", zoom,
                             finishName (finishes[f]).toRawUTF8(), total (true, 0) / total (false, 0),
                             total (true, 1) / total (false, 1), total (true, 2) / total (false, 2));
            }
        std::printf ("\n");
    }
    std::cout << "CPU time of this thread per tick: the poll, then painting what it marked for repaint.\n";
    return 0;
}
