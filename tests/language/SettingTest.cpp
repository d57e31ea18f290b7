/*
 * Tests the stored language setting and the locale detection behind it. Helpers read and write the
 * settings XML directly, and set the process environment so the system check reports Swedish or
 * not. Each Setting test starts from an emptied configuration folder. Only an exact stored "en"
 * gives English and only an empty value lets the system decide. A missing or unparsable file
 * follows the system and is left untouched, and reading never rewrites the file. Each switch flips
 * the language and saves at once, and the language still flips when the save fails. The Locale
 * tests pass fake environments through a lookup function.
 */
#include "tests/support/LanguageState.h"
#include "tests/support/TestHome.h"

#include "language/Installning.h"
#include "language/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace
{
// The one path every test compares against: a fixed subfolder and file name under the test home's
// configuration folder.
juce::File settingsFile()
{
    return juce::File (juce::String (testhome::config())).getChildFile ("Oblanto/QUENNITH.settings");
}

// The stored value read straight from the XML, without the framework's properties class.
juce::String storedValue()
{
    // Sentinels "<no file>" and "<no key>" match no stored value in the tables, so a missing write
    // fails the comparison instead of passing as an empty string.
    const auto xml = juce::XmlDocument::parse (settingsFile());
    if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
        return "<no file>";
    // The first VALUE named "sprak" decides; any later duplicates are not looked at.
    for (auto* v : xml->getChildWithTagNameIterator ("VALUE"))
        if (v->getStringAttribute ("name") == "sprak")
            return v->getStringAttribute ("val");
    return "<no key>";
}

// Seeds the file in the same PROPERTIES/VALUE layout that storedValue reads, so tests can store
// raw values such as "EN" or "en " that a normal write would not produce.
void storeValue (const juce::String& value)
{
    juce::XmlElement root ("PROPERTIES");
    auto* v = root.createNewChildElement ("VALUE");
    v->setAttribute ("name", "sprak");
    v->setAttribute ("val", value);
    // SetUp leaves only the configuration folder, so the subfolder must exist before writeTo can
    // create the file; an ASSERT here ends only this helper, not the calling test.
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (root.writeTo (settingsFile()));
}

// Makes the process's own system language Swedish or not.
void setSystemSwedish (bool swedish)
{
    setenv ("LC_ALL", swedish ? "sv_SE.UTF-8" : "en_GB.UTF-8", 1);
    // LANGUAGE is removed because the Locale cases show it can make the result Swedish even under
    // a non-Swedish LC_ALL (LANG "C" with LANGUAGE "SV" gives Swedish).
    unsetenv ("LANGUAGE");
    // Confirms the detection really follows LC_ALL, so every later expectation rests on the
    // intended system language.
    ASSERT_EQ (sprak::svenskDator(), swedish);
}

class Setting : public ::testing::Test
{
protected:
    // Deleting and recreating the folder keeps a settings file written by one test from deciding
    // the next one.
    void SetUp() override
    {
        ASSERT_TRUE (juce::File (juce::String (testhome::config())).deleteRecursively());
        ASSERT_TRUE (juce::File (juce::String (testhome::config())).createDirectory());
    }
};
} // namespace

// Besides the path, pins the properties options: per-user XML with case-sensitive keys, a 3000 ms
// save delay and no process lock.
TEST_F (Setting, FileLivesInTheConfigurationFolder)
{
    const auto o = sprak::installningar();
    EXPECT_EQ (o.getDefaultFile(), settingsFile());
    EXPECT_EQ (o.getDefaultFile().getFullPathName(), juce::String (testhome::config()) + "/Oblanto/QUENNITH.settings");

    EXPECT_EQ (o.applicationName, "QUENNITH");
    EXPECT_EQ (o.filenameSuffix, ".settings");
    EXPECT_EQ (o.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (o.commonToAllUsers);
    EXPECT_FALSE (o.ignoreCaseOfKeyNames);
    EXPECT_FALSE (o.doNotSave);
    EXPECT_EQ (o.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (o.processLock, nullptr);
}

// Absolute XDG_CONFIG_HOME values are used as given; empty, relative and "~" values all fall back
// to the home folder's .config.
TEST_F (Setting, ConfigurationFolderHonoursXdg)
{
    const juce::String homeConfig = juce::String (testhome::home()) + "/.config";
    const struct { const char* xdg; juce::String folder; } cases[] = {
        { "/somewhere/cfg", "/somewhere/cfg" },
        { "", homeConfig },
        { "relative/cfg", homeConfig },
        { "~/cfg", homeConfig },
    };
    for (const auto& c : cases)
    {
        // Every name other than XDG_CONFIG_HOME looks unset, so only that variable can steer
        // configFolder.
        const sprak::EnvLookup env = [&c] (const char* name) {
            return juce::String (name) == "XDG_CONFIG_HOME" ? juce::String (c.xdg) : juce::String();
        };
        EXPECT_EQ (sprak::configFolder (env).getFullPathName(), c.folder) << "XDG_CONFIG_HOME '" << c.xdg << "'";
    }
}

TEST_F (Setting, ReadingChoosesTheLanguage)
{
    // Only the exact "en" picks English: "EN", "en ", "fr" and "sv" all give Swedish even on a
    // non-Swedish system, and only the empty value defers to the system language.
    const struct { const char* stored; bool systemSwedish; bool english; } cases[] = {
        { "en", true, true },
        { "sv", false, false },
        { "EN", false, false },
        { "en ", false, false },
        { "fr", false, false },
        { "", true, false }, // empty: the system decides
        { "", false, true },
    };
    for (const auto& c : cases)
    {
        setSystemSwedish (c.systemSwedish);
        storeValue (c.stored);
        // The memory starts opposite to the expected result, so a pass proves lasInstallning set
        // the language and did not just keep it.
        setLanguage (false, ! c.english);

        sprak::lasInstallning();

        EXPECT_TRUE (sprak::laddat()) << "stored '" << c.stored << "'";
        EXPECT_EQ (sprak::lage(), c.english) << "stored '" << c.stored << "'";
        // Reading must leave the raw stored text as it was, odd values included.
        EXPECT_EQ (storedValue(), juce::String (c.stored)) << "reading changed the file";
    }
}

TEST_F (Setting, MissingOrUnreadableFileFollowsTheSystemAndStaysAsItWas)
{
    // No file is created in this loop, so each pass also checks that reading a missing file does
    // not create one.
    for (const bool swedish : { true, false })
    {
        setSystemSwedish (swedish);
        // Again the memory starts opposite to the expected result: a Swedish system should end in
        // Swedish (lage() false).
        setLanguage (false, swedish);
        sprak::lasInstallning();
        EXPECT_TRUE (sprak::laddat());
        EXPECT_EQ (sprak::lage(), ! swedish);
        EXPECT_FALSE (settingsFile().exists());
    }

    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    // The XML is cut off inside an attribute, so parsing fails and the language falls back to the
    // system as with no file.
    ASSERT_TRUE (settingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"sprak\" val="));
    for (const bool swedish : { true, false })
    {
        setSystemSwedish (swedish);
        setLanguage (false, swedish);
        sprak::lasInstallning();
        EXPECT_EQ (sprak::lage(), ! swedish);
        // The broken text is still there byte for byte, so a failed read never overwrites the
        // file.
        EXPECT_EQ (settingsFile().loadFileAsString(), "<PROPERTIES><VALUE name=\"sprak\" val=");
    }
}

// Each skrivInstallning call flips the language and writes it at once; storedValue reads the file
// directly, so the checks do not depend on the 3000 ms delayed save.
TEST_F (Setting, SwitchingWritesAndSavesAtOnce)
{
    setSystemSwedish (true);

    // Not loaded yet: Swedish is shown whatever the flag says, so a click chooses English.
    setLanguage (false, true);
    sprak::skrivInstallning();
    EXPECT_TRUE (sprak::laddat());
    EXPECT_TRUE (sprak::lage());
    EXPECT_EQ (storedValue(), "en");

    sprak::skrivInstallning();
    EXPECT_TRUE (sprak::laddat());
    EXPECT_FALSE (sprak::lage());
    EXPECT_EQ (storedValue(), "sv");

    sprak::skrivInstallning();
    EXPECT_EQ (storedValue(), "en");

    // A second editor reads what was written last, whatever the memory or the system says.
    setLanguage (false, false);
    // The memory is reset to not loaded and Swedish, yet reading gives English because "en" was
    // the last value written.
    sprak::lasInstallning();
    EXPECT_TRUE (sprak::lage());
}

TEST_F (Setting, FailedSaveStillSwitchesTheLanguage)
{
    // The folder "Oblanto" cannot be made: a plain file stands in its way.
    ASSERT_TRUE (juce::File (juce::String (testhome::config())).getChildFile ("Oblanto").replaceWithText ("x"));
    // Starts loaded and Swedish, so the switch should end in English even though the file cannot
    // be written.
    setLanguage (true, false);
    sprak::skrivInstallning();
    EXPECT_TRUE (sprak::lage());
    EXPECT_TRUE (sprak::laddat());
}

// By these cases, the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty counts when
// it starts with "sv" in any case ("SV", "sv_SE@euro"), while "s" does not. A LANGUAGE list
// decides by its first entry: "sv_FI:en" gives Swedish, but "en:sv" and ":sv" do not.
TEST (Locale, LanguageFromTheEnvironment)
{
    using Env = std::map<std::string, juce::String>;
    const struct { Env env; bool swedish; } cases[] = {
        { { { "LANG", "sv_SE.UTF-8" } }, true },
        { { { "LC_ALL", "SV" } }, true },
        { { { "LANG", "sv" } }, true },
        { { { "LANG", "s" } }, false },
        { { { "LANG", "en_US.UTF-8" }, { "LANGUAGE", "sv_FI:en" } }, true },
        { { { "LANG", "en_US.UTF-8" }, { "LANGUAGE", "en:sv" } }, false },
        { { { "LANG", "en_US.UTF-8" }, { "LANGUAGE", ":sv" } }, false },
        { { { "LANG", "C" } }, false },
        { { { "LC_ALL", "POSIX" } }, false },
        { { { "LANG", "C" }, { "LANGUAGE", "SV" } }, true },
        { {}, false },
        // the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty decides
        { { { "LC_ALL", "de_DE.UTF-8" }, { "LC_MESSAGES", "sv_SE" }, { "LANG", "sv_SE" } }, false },
        { { { "LC_ALL", "" }, { "LC_MESSAGES", "sv_SE@euro" }, { "LANG", "en_US" } }, true },
        { { { "LC_MESSAGES", "en_US" }, { "LANG", "sv_SE" } }, false },
        // other categories do not count
        { { { "LC_CTYPE", "sv_SE.UTF-8" }, { "LANG", "en_US" } }, false },
    };
    for (const auto& c : cases)
    {
        // Absent names return an empty string, the same as a variable set to "", which the LC_ALL
        // "" case relies on.
        const sprak::EnvLookup env = [&c] (const char* name) {
            const auto it = c.env.find (name);
            return it != c.env.end() ? it->second : juce::String();
        };
        // Lists the case's variables for the failure message only.
        juce::String described;
        for (const auto& [k, v] : c.env)
            described << k << "=" << v << " ";
        EXPECT_EQ (sprak::localeIsSwedish (env), c.swedish) << described;
    }
}

// Unlike localeIsSwedish, svenskDator reads the real process environment: LANGUAGE "sv" turns a
// "C" locale Swedish, and removing it turns the result back.
TEST (Locale, SvenskDatorReadsTheProcessEnvironment)
{
    unsetenv ("LANGUAGE");
    setenv ("LC_ALL", "sv_SE.UTF-8", 1);
    EXPECT_TRUE (sprak::svenskDator());
    setenv ("LC_ALL", "C", 1);
    setenv ("LANGUAGE", "sv", 1);
    EXPECT_TRUE (sprak::svenskDator());
    unsetenv ("LANGUAGE");
    EXPECT_FALSE (sprak::svenskDator());
}
