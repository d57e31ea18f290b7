/*
 * Two function-local statics; lage() reads the environment only on its first call.
 */
#include "language/Lage.h"

#include "language/Locale.h"

namespace sprak
{
bool& laddat()
{
    static bool l = false;
    return l;
}

bool& lage()
{
    static bool en = ! svenskDator();
    return en;
}

bool englishActive()
{
    return laddat() && lage();
}
} // namespace sprak
