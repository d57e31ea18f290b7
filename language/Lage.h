#pragma once

namespace sprak
{
// True once an editor has read the language setting; nothing sets it back.
bool& laddat();

// The language flag, true = English. Its first use sets it to the opposite of svenskDator();
// afterwards it holds whatever was last assigned.
bool& lage();

// English is active only when the setting has been read and the flag says English. Translation,
// retranslation and the language button all test this one condition. The language flag is not
// touched (so not initialised) while the setting has not been read.
bool englishActive();
} // namespace sprak
