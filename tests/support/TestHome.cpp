#include "tests/support/TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testhome
{
namespace
{
struct TempHome
{
    std::string root, home, config;

    TempHome()
    {
        const auto base = std::filesystem::temp_directory_path() / "nirk-test-XXXXXX";
        std::string pattern = base.string();
        if (mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot create a temporary home folder");

        root = pattern;
        home = root + "/home";
        config = root + "/config";
        std::filesystem::create_directories (home);
        std::filesystem::create_directories (config);
        setenv ("HOME", home.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
        // No X display either: without DISPLAY the framework would try ":0.0", which may be an
        // X server that an application test started and stops again while this test runs.
        // A name that no X server can have keeps every test headless.
        setenv ("DISPLAY", "no-display", 1);
    }

    ~TempHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (root, ignored);
    }
};

// Constructed during static initialisation, before main and any framework file call.
TempHome& instance()
{
    static TempHome h;
    return h;
}

[[maybe_unused]] const bool created = (instance(), true);
} // namespace

const std::string& home() { return instance().home; }
const std::string& config() { return instance().config; }
} // namespace testhome
