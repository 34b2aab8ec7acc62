// SPDX-License-Identifier: MIT
// The paces the game window reads at. One runner reads every line: the pace decides only what
// waits.
#pragma once

enum class Pace {
    Normal, // as the game reads: the text typed, every wait and synchronous sound waited for
    Hurried, // a typing message completes at once, synchronous sounds are not waited for, and
             // timed waits and the step to the next chapter take a moment
};
