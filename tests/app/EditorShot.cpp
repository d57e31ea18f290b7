// Draws the editor of a fresh processor, headless, in the given language ("sv" or "en") and
// writes it as a PNG: the reference the application's screenshot is compared with.
//
//   editor_shot sv|en OUT.png
//
// It writes the language setting in its own HOME, so run it with a HOME of its own.

#include "editor/NirkEditor.h"
#include "language/Installning.h"
#include "language/Lage.h"
#include "processor/NirkProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 3 || (juce::String (argv[1]) != "sv" && juce::String (argv[1]) != "en"))
    {
        std::cerr << "usage: editor_shot sv|en OUT.png\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;

    // A language click from the other language writes the wanted one.
    const bool english = juce::String (argv[1]) == "en";
    sprak::laddat() = true;
    sprak::lage() = ! english;
    sprak::skrivInstallning();

    NirkProcessor processor;
    NirkEditor editor (processor);
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), false, 1.0f);

    juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    out.deleteFile();
    juce::FileOutputStream stream (out);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
    {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
