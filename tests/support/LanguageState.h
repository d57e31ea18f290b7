#pragma once

#include "language/Lage.h"

// The language flags are process-wide; every test sets both before it relies on them.
inline void setLanguage (bool loaded, bool english)
{
    sprak::laddat() = loaded;
    sprak::lage() = english;
}
