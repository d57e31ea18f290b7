/*
 * Defines the Swedish-to-English table as a constant array of text pairs, filled at compile time;
 * karta() in Sprak.cpp turns it once into a hash map, and tr() looks texts up there. The About
 * card's rows take their keys from the story constants of AboutStory.h, so those keys are whatever
 * those constants hold. Rows are grouped by editor area only for reading. Order matters only if a
 * key repeats, and then buildLookup keeps the earlier row.
 */
#pragma once

#include "language/AboutStory.h"

// The Swedish-to-English word list. Every text the editor shows is written in Swedish and is its
// own key; a text without a row here is shown in Swedish in both languages. No key occurs twice,
// and no English text is itself a key, so translating an English text again changes nothing.
// All texts are UTF-8.
namespace sprak
{
// One row. Both members point at texts the row does not own. Because the array is constexpr, every
// pointer refers to an object of static storage duration, so the map in Sprak.cpp can keep these
// pointers for the life of the program without copying.
struct Rad
{
    // Matched by exact bytes after UTF-8 conversion, so case and spelling count: "Ton" gives
    // "Pitch" while "TON" gives "TONE", and a letter such as Ä written in decomposed form would
    // not match. A key with whitespace at its own edge, such as "Scen ", is found only by tr's
    // exact lookup, since the trimmed retry searches for "Scen".
    const char* sv; // the key
    // May repeat across rows: "VARV" and "VRID" both give "TURN". A null here would read as an
    // empty text in tr, though no row has one.
    const char* en;
};

// A key that contains another key, such as "Bara när FYLL är på" containing "FYLL", needs its own
// row, because tr never replaces a key inside a longer text. The scene rows "Scen " and ": klicka
// för att hämta..." are fragments: each matches only when that fragment alone is passed to tr.
inline constexpr Rad kOrdlista[] = {
    // About card
    { storyTitle, "The machine from the basement" },
    { storyBefore,
      "One long winter, when every drum sounded too straight, a small workshop in a basement beneath "
      "a closed-down print shop began building machines that chop into sound. The workshop called itself " },
    { storyMiddle,
      ", and its first machine was drawn on a squared notepad: four shapes on a wheel, where every corner "
      "becomes a chop as the wheel turns.\n\nThe machine was named " },
    { storyAfter,
      ". It makes no sound of its own. It takes what you already play, cuts it in time and lets chance "
      "decide just enough.\n\nTurn a shape, switch on FILL and listen. The rest is yours." },
    { "Klicka för att stänga", "Click to close" },

    // effects
    { "SKÄR", "CUT" },
    { "KRASCH", "CRASH" },
    { "KAM", "COMB" },
    { "TYST", "MUTE" },
    { "TEJPSTOPP", "TAPE STOP" },
    { "BAKLÄNGES", "REVERSE" },
    { "FRYS", "FREEZE" },
    { "Resonant lowpass som öppnar och smäller igen", "Resonant lowpass that opens and slams shut" },
    { "Highpass som skär bort botten i ett hugg", "Highpass that cuts away the bottom in one chop" },
    { "Hackar upp en bit ljud och upprepar den", "Chops up a piece of sound and repeats it" },
    { "Bitkross och sänkt samplerate", "Bitcrush and lowered sample rate" },
    { "Kamfilter med tonhöjd, metalliskt", "Comb filter with pitch, metallic" },
    { "Tystar ljudet: hål i grooven", "Mutes the sound: holes in the groove" },
    { "Bandet bromsar in. Ton = hur snabbt", "The tape brakes. Tone = how fast" },
    { "Spelar senaste biten baklänges", "Plays the last piece reversed" },
    { "Fryser ett litet korn till en ton som står kvar", "Freezes a small grain into a tone that lingers" },

    // turn lengths
    { "1/2 takt", "1/2 bar" },
    { "1 takt", "1 bar" },
    { "2 takter", "2 bars" },
    { "4 takter", "4 bars" },

    // conditions
    { "ALLTID", "ALWAYS" },
    { "FYLL", "FILL" },
    { "EJ FYLL", "NOT FILL" },
    { "GRANNE", "NEIGHBOUR" },
    { "Hugger varje varv", "Chops every turn" },
    { "Bara första varvet av två", "Only the first turn of two" },
    { "Bara andra varvet av två", "Only the second turn of two" },
    { "Bara varv 1 av 4", "Only turn 1 of 4" },
    { "Bara varv 2 av 4", "Only turn 2 of 4" },
    { "Bara varv 3 av 4", "Only turn 3 of 4" },
    { "Bara varv 4 av 4", "Only turn 4 of 4" },
    { "Bara när FYLL är på", "Only when FILL is on" },
    { "Bara när FYLL är av", "Only when FILL is off" },
    { "Bara när formen ovanför nyss huggit", "Only when the shape above just chopped" },

    // loop lengths
    { "LOOP AV", "LOOP OFF" },
    { "1 varv", "1 turn" },
    { "2 varv", "2 turns" },
    { "4 varv", "4 turns" },
    { "8 varv", "8 turns" },
    { "16 varv", "16 turns" },

    // phrase-fill choices
    { "PELMFYLL AV", "PHRASE FILL OFF" },
    { "var 2:a takt", "every 2nd bar" },
    { "var 4:e takt", "every 4th bar" },
    { "var 8:e takt", "every 8th bar" },
    { "var 16:e takt", "every 16th bar" },

    // short labels
    { "Ton", "Pitch" },
    { "Villkor", "Condition" },
    { "Takt", "Rate" },
    { "Kaos", "Chaos" },
    { "Fyll", "Fill" },
    { "Ut", "Out" },
    { "·  LINJÄR", "·  LINEAR" },

    // wheel and strip
    { "BROMS", "BRAKE" },
    { "BAKÅT", "BACKWARDS" },
    { "VARV", "TURN" },
    { "Fritt varv – starta transporten för synk", "Free turn – start the transport for sync" },

    // lane panel
    { "FORM", "SHAPE" },
    { "Villkor: när formen får hugga", "Condition: when the shape may chop" },
    { "HÖRN", "CORNERS" },
    { "VRID", "TURN" },
    { "SNURR", "SPIN" },
    { "DJUP", "DEPTH" },
    { "TON", "TONE" },
    { "LÄNGD", "LENGTH" },
    { "Antal hörn = antal hugg per varv", "Number of corners = number of chops per turn" },
    { "Vrider formen: flyttar alla hugg", "Turns the shape: moves all chops" },
    { "Formen snurrar av sig själv. Plus medsols, minus motsols", "The shape spins by itself. Plus clockwise, minus anticlockwise" },
    { "Hur hårt effekten hugger", "How hard the effect chops" },
    { "Effektens färg: cutoff, bitens längd, tonhöjd eller krossgrad", "The effect's colour: cutoff, slice length, pitch or crush amount" },
    { "Hur länge hugget håller, som del av avståndet till nästa hörn", "How long the chop holds, as a share of the distance to the next corner" },
    { "Slumpa den här formen", "Randomize this shape" },

    // global controls
    { "Eget läge", "Custom" },
    { "UT", "OUT" },
    { "SVÄNG", "GROOVE" },
    { "KAOS", "CHAOS" },
    { "MAKRO", "MACRO" },
    { "Släpar vartannat hugg: funk och ghost-känsla", "Drags every other chop: funk and ghost feel" },
    { "Hörnen hoppar lite och hugg faller bort, nytt varje varv", "The corners jump a little and chops drop out, new every turn" },
    { "En ratt för allt: från lugn fyrkant till fullt nirk-kaos", "One knob for everything: from a calm square to full nirk chaos" },
    { "Låser kaoset i en loop. 100 % = samma stök varje loop, 0 % = nytt varje varv", "Locks the chaos into a loop. 100 % = the same mess every loop, 0 % = new every turn" },
    { "Kicken trycker undan effekten och går igenom torr", "The kick pushes the effect aside and comes through dry" },
    { "Hur många varv DÉJÀ VU-loopen är", "How many turns the DÉJÀ VU loop is" },
    { "Slår på FYLL automatiskt sista takten i varje pelm", "Turns on FILL automatically in the last bar of every phrase" },
    { "Fyll: mer kaos, och former med villkor FYLL hugger. Mappa till en MIDI-knapp för live", "Fill: more chaos, and shapes with the FILL condition chop. Map to a MIDI button for live" },
    { "KICK-SPÄRR", "KICK GUARD" },
    { "Inga hugg där kicken slår. NIRK lär sig var kicken ligger (KICK-raden i remsan)", "No chops where the kick hits. NIRK learns where the kick is (the KICK row in the strip)" },
    { "Hur lång tid ett varv runt hjulet tar", "How long one turn around the wheel takes" },
    { "LINJÄR", "LINEAR" },
    { "Ett hugg åt gången. Nytt hugg tystar de andra, som linjärt trumspel", "One chop at a time. A new chop silences the others, like linear drumming" },

    // scenes
    { "Scen ", "Scene " },
    { ": klicka för att hämta. Tryck SPARA först för att spara hit. MIDI:", ": click to recall. Press SAVE first to save here. MIDI:" },
    { "SPARA", "SAVE" },
    { "Tryck SPARA och sedan en siffra för att spara läget som en scen", "Press SAVE and then a number to save the state as a scene" },

    // header and single words
    { "geometrisk filtermaskin", "geometric filter machine" },
    { "SCENER", "SCENES" },
    { "Slumpa ett helt nytt läge", "Randomize a whole new state" },
    { "ALLT", "ALL" },
    { "PELM", "PHRASE" },
    { "SCEN", "SCENE" },
    { "STÖK", "MESS" },
    { "FABRIK", "FACTORY" },
};
} // namespace sprak
