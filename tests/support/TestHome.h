#pragma once

#include <string>

// Every run of the language tests gets its own temporary home folder: before main starts, HOME
// points at <tmp>/home and XDG_CONFIG_HOME at <tmp>/config, so no test reads or writes the real
// user's folders. The folder is removed when the process ends. DISPLAY names no X server, so
// every test runs headless whatever X servers exist on the machine.
namespace testhome
{
const std::string& home();
const std::string& config();
} // namespace testhome
