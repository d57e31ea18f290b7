/*
 * Decides from environment variables alone whether Swedish is wanted: the first set locale
 * variable is cut to its language part and its first two letters are checked, with the first entry
 * of LANGUAGE as the fallback.
 */
#include "language/Locale.h"

namespace sprak
{
namespace
{
bool beginsWithSv (const juce::String& code)
{
    return code.length() >= 2 && code.substring (0, 2).equalsIgnoreCase ("sv");
}
} // namespace

juce::String localeLanguage (const juce::String& locale)
{
    // Example: "sv_SE.UTF-8" is cut at '_' (index 2), giving "sv".
    const int end = locale.indexOfAnyOf ("_.@");
    return end < 0 ? locale : locale.substring (0, end);
}

bool localeIsSwedish (const EnvLookup& env)
{
    juce::String locale;
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        locale = env (name);
        if (locale.isNotEmpty())
            break;
    }

    if (beginsWithSv (localeLanguage (locale)))
        return true;

    const auto preferred = env ("LANGUAGE").upToFirstOccurrenceOf (":", false, false);
    return beginsWithSv (preferred);
}

bool svenskDator()
{
    return localeIsSwedish (processEnv);
}
} // namespace sprak
