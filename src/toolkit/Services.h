// SPDX-License-Identifier: MIT
// What the windows take from outside: time and sound. Production passes the real ones; tests
// pass a manual clock and a recording sound.
#pragma once

class Clock;
class Sound;

struct Services {
    Clock& clock;
    Sound& sound;
};
