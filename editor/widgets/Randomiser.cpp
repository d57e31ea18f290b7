/*
 * Draws random lane shapes and whole states and writes them into the processor's parameters.
 * pickWeighted turns a list of relative weights into an index, and drawShape combines it with
 * uniform and chance to fill a Shape. write looks up a parameter by ID, passes the value to
 * writeParameter, and skips any ID the tree does not hold. randomiseWholeState draws every lane
 * and global before writing anything, then clears the current preset and scene. With a seeded
 * Random, reordering any draw changes every value that follows it.
 */
#include "Randomiser.h"

#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrite.h"

#include <array>
#include <initializer_list>

namespace nk
{
namespace
{
// An index drawn with the given relative weights.
int pickWeighted (juce::Random& random, std::initializer_list<int> weights)
{
    int total = 0;
    for (int w : weights)
        total += w;

    // Draws a value in [0, total) and walks the weights, subtracting each one until the value
    // falls inside. For { 1, 4, 4, 2 } and a draw of 6: 6 − 1 = 5, then 5 − 4 = 1, and 1 < 4 gives
    // index 2.
    int draw = random.nextInt (total);
    int index = 0;
    for (int w : weights)
    {
        if (draw < w)
            return index;
        draw -= w;
        ++index;
    }
    return index - 1;
}

float uniform (juce::Random& random, float low, float high)
{
    return low + (high - low) * random.nextFloat();
}

bool chance (juce::Random& random, float probability)
{
    return random.nextFloat() < probability;
}

struct Shape
{
    int sides;
    float rot, spin, amt, tone, len;
};

Shape drawShape (juce::Random& random)
{
    Shape s;
    //                         2  3  4  5  6  7  8  9 10 11 12 corners
    s.sides = 2 + pickWeighted (random, { 2, 4, 6, 4, 4, 3, 5, 1, 1, 1, 3 });
    // A 40% chance of 0; otherwise k/16 of a turn with k from 1 to 15.
    s.rot = chance (random, 0.4f) ? 0.0f : (float) (1 + random.nextInt (15)) / 16.0f;
    if (chance (random, 0.65f))
        s.spin = 0.0f;
    else
        s.spin = (random.nextBool() ? 1.0f : -1.0f) * 0.05f * (float) (2 + random.nextInt (9));
    s.amt = uniform (random, 0.5f, 0.95f);
    s.tone = uniform (random, 0.1f, 0.9f);
    s.len = uniform (random, 0.2f, 0.7f);
    return s;
}

void write (NirkProcessor& proc, const juce::String& id, float value)
{
    if (auto* parameter = proc.apvts.getParameter (id))
        writeParameter (*parameter, value);
}

void writeShape (NirkProcessor& proc, int lane, const Shape& s)
{
    write (proc, lid (lane, "sides"), (float) s.sides);
    write (proc, lid (lane, "rot"), s.rot);
    write (proc, lid (lane, "spin"), s.spin);
    write (proc, lid (lane, "amt"), s.amt);
    write (proc, lid (lane, "tone"), s.tone);
    write (proc, lid (lane, "len"), s.len);
}

constexpr int alltid = 0; // the condition that chops on every turn
} // namespace

void randomiseLaneShape (NirkProcessor& proc, int lane, juce::Random& random)
{
    // Any lane outside 0 to numLanes − 1 draws and writes nothing.
    if (lane < 0 || lane >= numLanes)
        return;
    writeShape (proc, lane, drawShape (random));
}

void randomiseWholeState (NirkProcessor& proc, juce::Random& random)
{
    struct Lane
    {
        bool on = false;
        int fx = 0, cond = alltid;
        Shape shape {};
    };
    std::array<Lane, numLanes> lanes;

    // How many lanes play, then which.
    const int playing = 1 + pickWeighted (random, { 1, 4, 4, 2 });
    std::array<int, numLanes> order { 0, 1, 2, 3 };
    // A Fisher–Yates shuffle of the lane order; the first playing entries are switched on.
    for (int i = numLanes - 1; i > 0; --i)
        std::swap (order[(size_t) i], order[(size_t) random.nextInt (i + 1)]);
    for (int i = 0; i < playing; ++i)
        lanes[(size_t) order[(size_t) i]].on = true;

    for (auto& l : lanes)
    {
        //                      POP SKÄR STUTT KRASCH KAM TYST TEJPSTOPP BAKLÄNGES FRYS
        l.fx = pickWeighted (random, { 3, 2, 3, 2, 2, 3, 1, 2, 1 });
        //                        ALLTID 1:2 2:2 1:4 2:4 3:4 4:4 FYLL EJFYLL GRANNE
        l.cond = pickWeighted (random, { 20, 2, 2, 1, 1, 1, 1, 1, 1, 2 });
        l.shape = drawShape (random);
    }

    // Some lane that plays must chop on every turn, or the state could stay silent.
    bool steady = false;
    for (const auto& l : lanes)
        steady = steady || (l.on && l.cond == alltid);
    // Because playing is at least 1, some lane is always on, and the first one in index order
    // receives ALLTID.
    if (! steady)
        for (auto& l : lanes)
            if (l.on)
            {
                l.cond = alltid;
                break;
            }

    const int takt = pickWeighted (random, { 1, 6, 3, 1 });
    const float svang = chance (random, 0.5f) ? 0.0f : uniform (random, 0.1f, 0.6f);
    const float kaos = chance (random, 0.5f) ? 0.0f : uniform (random, 0.05f, 0.4f);
    const float makro = uniform (random, 0.4f, 0.65f);
    const bool linjar = chance (random, 0.2f);
    const int loop = pickWeighted (random, { 4, 1, 2, 2, 1, 1 });
    // Déjà vu is drawn only when the loop choice is not 0.
    const float dejavu = loop == 0 ? 0.0f : uniform (random, 0.5f, 1.0f);
    const int pelmfyll = pickWeighted (random, { 6, 1, 2, 2, 1 });
    const bool kspar = chance (random, 0.25f);
    const float pump = chance (random, 0.6f) ? 0.0f : uniform (random, 0.2f, 0.7f);

    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto& l = lanes[(size_t) lane];
        write (proc, lid (lane, "on"), l.on ? 1.0f : 0.0f);
        write (proc, lid (lane, "fx"), (float) l.fx);
        writeShape (proc, lane, l.shape);
        write (proc, lid (lane, "cond"), (float) l.cond);
    }

    write (proc, "takt", (float) takt);
    write (proc, "svang", svang);
    write (proc, "kaos", kaos);
    write (proc, "makro", makro);
    write (proc, "linjar", linjar ? 1.0f : 0.0f);
    write (proc, "loop", (float) loop);
    write (proc, "dejavu", dejavu);
    write (proc, "pelmfyll", (float) pelmfyll);
    write (proc, "kspar", kspar ? 1.0f : 0.0f);
    write (proc, "pump", pump);

    // −1 marks that no preset is current and no scene is active.
    proc.currentPreset.store (-1);
    proc.activeScene.store (-1);
}
} // namespace nk
