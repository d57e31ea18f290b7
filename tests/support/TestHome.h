#pragma once

#include <string>

// Every run of the language tests gets its own temporary home folder: before main starts, HOME
// points at <tmp>/home and XDG_CONFIG_HOME at <tmp>/config, so no test reads or writes the real
// user's folders. The folder is removed when the process ends.
namespace testhome
{
const std::string& home();
const std::string& config();
} // namespace testhome
