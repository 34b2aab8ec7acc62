// SPDX-License-Identifier: MIT
// Every key, click and menu entry nemori answers to, in one table: the settings window's Keys
// page shows it, and docs/reading.md's keys table names the same (the tests compare them).
#pragma once

#include <span>

struct KeyRow {
    // In English, each given to Tr() as it is shown.
    const char* where; // "game window", "any window", …
    const char* keys; // inputs separated by ", "; empty for a menu entry alone
    const char* entries; // the menu entries, each in double quotes; empty for none
    const char* what;
};

std::span<const KeyRow> Keys_table();
