// Every field of every part of the machine, for the tests that check that a machine image
// brings back all of it. Each struct is taken apart here by a structured binding, which stops
// compiling when a field is added or taken away: so no field can be left out here as one can
// be left out of a visit, and this stays a second, independent account of the machine.
#pragma once

#include <string>

// The machine as text, a line a field: the game's record, the clock, the random generator's
// next values (drawn and so used up: put the machine back after), the queue, the windows and
// the drawing tables. Views of pixels are told by what they show, buffers by their contents.
std::string EveryFieldOfTheMachine();

// Forgets the machine and fills it with state unlike what the game leaves at rest: another
// window class and a hidden, invalid window with another title in the first id, a timer with
// its tick waiting, a quit and messages queued, a context holding a brush, another seed, the
// record's bytes overwritten. What an image put back over it leaves of it shows a field the
// image does not hold.
void FillWithAnotherMachine();
