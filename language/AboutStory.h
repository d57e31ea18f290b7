#pragma once

// The short story on the About card: a title, then one block drawn as five runs
// (storyBefore, the highlighted storyName, storyMiddle, the product name, storyAfter).
// Every text here is Swedish and passes through sprak::tr when drawn; the word list holds the
// English pairs of the title and the three story runs. The name reads the same in both languages.
namespace sprak
{
inline constexpr const char* storyTitle = "Maskinen från källaren";

inline constexpr const char* storyBefore =
    "En lång vinter, när alla trummor lät för raka, började en liten verkstad i en källare under "
    "ett nedlagt tryckeri bygga maskiner som hugger i ljud. Verkstaden kallade sig ";

inline constexpr const char* storyName = "OBLANTO";

inline constexpr const char* storyMiddle =
    ", och dess första maskin ritades på ett rutat block: fyra former på ett hjul, där varje hörn "
    "blir ett hugg när hjulet vänder.\n\nMaskinen fick heta ";

inline constexpr const char* storyAfter =
    ". Den gör inget eget ljud. Den tar det du redan spelar, skär det i takt och låter slumpen "
    "bestämma lagom mycket.\n\nVrid en form, slå på FYLL och lyssna. Resten är ditt.";
} // namespace sprak
