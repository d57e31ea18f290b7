#include "language/Installning.h"

#include "language/Lage.h"
#include "language/Locale.h"

namespace sprak
{
namespace
{
const char* const settingKey = "sprak";
} // namespace

juce::File configFolder (const EnvLookup& env)
{
    // Only an absolute path counts; a relative one (or "~...", which no shell left unexpanded)
    // is ignored, as the XDG base-directory rules ask.
    const auto xdg = env ("XDG_CONFIG_HOME");
    if (xdg.startsWithChar ('/'))
        return juce::File (xdg);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::PropertiesFile::Options installningar()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "QUENNITH";
    o.filenameSuffix = ".settings";
    // On Linux the framework puts the file under ~/<folderName>; an absolute folder name is
    // taken as it is, which places the file in the configuration folder.
    o.folderName = configFolder (processEnv).getChildFile ("Oblanto").getFullPathName();
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 3000;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

void lasInstallning()
{
    const juce::PropertiesFile file (installningar());
    const auto value = file.getValue (settingKey, {});

    const bool english = value.isNotEmpty() ? value == "en" : ! svenskDator();

    lage() = english;
    laddat() = true;
}

void skrivInstallning()
{
    const bool english = ! englishActive();
    lage() = english;
    laddat() = true;

    juce::PropertiesFile file (installningar());
    file.setValue (settingKey, english ? "en" : "sv");
    file.saveIfNeeded();
}
} // namespace sprak
