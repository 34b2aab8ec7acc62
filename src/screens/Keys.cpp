// SPDX-License-Identifier: MIT
#include "screens/Keys.h"

#include "toolkit/Language.h"

namespace {

// In the order of docs/reading.md's keys table.
const KeyRow Rows[] = {
    {Tr_mark("game window"), "Space, Enter", "", Tr_mark("at a waiting message, the next one")},
    {Tr_mark("game window"), Tr_mark("click on the wait marker"), "", Tr_mark("the next message")},
    {Tr_mark("game window"), Tr_mark("click on the stage"), "", Tr_mark("the options dialog")},
    {Tr_mark("game window"), "Escape",
        Tr_mark("\"Options…\", \"Save…\", \"Load…\", \"Close the game window\""),
        Tr_mark("the game menu: the options, saves, the backlog, the settings, reading aloud, "
                "fullscreen and closing; Escape again closes it")},
    {Tr_mark("any window"), Tr_mark("right click"), "",
        Tr_mark("its menu: the window's own entries, then the settings, reading aloud, "
                "fullscreen and the scales")},
    {Tr_mark("any window"), "F1", Tr_mark("\"Settings…\""),
        Tr_mark("the settings window; the reading waits while it is open")},
    {Tr_mark("settings window"), "Tab, Shift+Tab, Up, Down, Space", "",
        Tr_mark("move the focus and change the focused choice")},
    {Tr_mark("settings window"), "Escape", "", Tr_mark("close it")},
    {Tr_mark("game window"), Tr_mark("Page Up, wheel up"), Tr_mark("\"Backlog\""),
        Tr_mark("the backlog: the messages shown so far")},
    {Tr_mark("game window"), "Backspace", "",
        Tr_mark("roll back to the waiting message before, its stage as it was shown")},
    {Tr_mark("backlog"), Tr_mark("wheel, Page Up, Page Down, Home, End"), "",
        Tr_mark("scroll it; past the newest message it closes")},
    {Tr_mark("backlog"), Tr_mark("Up, Down, click"), "", Tr_mark("choose a waiting message")},
    {Tr_mark("backlog"), Tr_mark("Enter, Backspace, double click"), "",
        Tr_mark("return to the chosen message, as a rollback does")},
    {Tr_mark("backlog"), Tr_mark("Escape, right click"), "", Tr_mark("close it")},
    {Tr_mark("game window"), Tr_mark("Ctrl (held)"), Tr_mark("\"Skip read text\""),
        Tr_mark("skip read text; a mark shows while it skips")},
    {Tr_mark("game window"), "", Tr_mark("\"Skip unread text too\""),
        Tr_mark("Ctrl skips messages never read as well")},
    {Tr_mark("game window"), "",
        Tr_mark("\"Enter, Space or a click on the message box finishes a typing message\""),
        Tr_mark("the text completes at once and waits at its marker")},
    {Tr_mark("game window"), "Delete", Tr_mark("\"Hide the message box\""),
        Tr_mark("the message box hides until the next key or click")},
    {Tr_mark("game window"), "", Tr_mark("\"Language\""),
        Tr_mark("the story in a translation found in tl/, or the original")},
    {Tr_mark("game window"), "T", Tr_mark("\"Show the original\""),
        Tr_mark("with a translation chosen: the original, and back")},
    {Tr_mark("game window"), "F12", Tr_mark("\"Screenshot\""),
        Tr_mark("a PNG of the window in the pictures folder")},
    {Tr_mark("game window"), "F2", Tr_mark("\"Save…\""), Tr_mark("the save panel")},
    {Tr_mark("game window"), "F3", Tr_mark("\"Load…\""),
        Tr_mark("the load panel: the reading moves to the slot chosen")},
    {Tr_mark("game window"), "F5", "", Tr_mark("quick save")},
    {Tr_mark("game window"), "F9", "", Tr_mark("quick load")},
    {Tr_mark("save panel, load panel"), Tr_mark("Up, Down, Left, Right"), "",
        Tr_mark("move among the twelve slots of the page")},
    {Tr_mark("save panel, load panel"), "Page Up, Page Down", "",
        Tr_mark("the page before or after")},
    {Tr_mark("save panel, load panel"), Tr_mark("Enter, double click"), "",
        Tr_mark("save into the slot, or load it")},
    {Tr_mark("save panel, load panel"), "Delete", "", Tr_mark("delete the slot, asking first")},
    {Tr_mark("save panel, load panel"), "Tab", "",
        Tr_mark("write the slot's note (at most 100 characters)")},
    {Tr_mark("save panel, load panel"), "Escape", "", Tr_mark("close the panel")},
    {Tr_mark("game window"), "F11", Tr_mark("\"Fullscreen\""),
        Tr_mark("the game window fills the screen, and back")},
    {Tr_mark("any window"), "",
        Tr_mark("\"Automatic scale\", \"Scale 1×\", \"Scale 2×\", \"Scale 3×\", \"Scale 4×\""),
        Tr_mark("the scale of every window, from the next start")},
    {Tr_mark("title, chapter select"), "", Tr_mark("\"Resume chapter N where you left it\""),
        Tr_mark("the game window opens at the message it was closed at")},
    {Tr_mark("title, chapter select"), "", Tr_mark("\"Load…\""),
        Tr_mark("the load panel; the game window opens at the slot chosen")},
    {Tr_mark("title, chapter select"), "",
        Tr_mark("\"The chapter select keeps every chapter ever reached\""),
        Tr_mark("a new game no longer hides the chapters reached before it")},
    {Tr_mark("title"), "Up, Down, Left, Right, Tab, Shift+Tab", "",
        Tr_mark("light the entries in turn")},
    {Tr_mark("title"), "Enter, Space", "", Tr_mark("choose the lit entry")},
    {Tr_mark("chapter select, options, profile"), "Tab, Shift+Tab, Up, Down, Left, Right", "",
        Tr_mark("move the focus")},
    {Tr_mark("chapter select, options, profile"), "Space", "",
        Tr_mark("press the focused button or choice")},
    {Tr_mark("chapter select, profile"), "Enter", "", Tr_mark("press the focused button")},
    {Tr_mark("any window"), "V", Tr_mark("\"Read aloud\""),
        Tr_mark("reads aloud what the windows show")},
    {Tr_mark("any window"), "", Tr_mark("\"Read slower\", \"Read faster\""),
        Tr_mark("the speech rate, while reading aloud is on")},
    {Tr_mark("any window"), Tr_mark("key held as it opens"), "",
        Tr_mark("nothing until it is pressed again there")},
};

} // namespace

// Hands out the one table behind the settings window's Keys page, which makes a table row of each
// entry in the order given here. A row has up to two ways in. With `keys` empty it is reached from
// a menu alone, as "Skip unread text too" is; with `entries` empty, by key or click alone, as F5
// is; F1 has both. No row leaves both empty. Texts to be translated are wrapped in Tr_mark here
// and translated only when shown, so the table itself stays in English and does not depend on the
// language chosen.
std::span<const KeyRow> Keys_table()
{
    // The span points into the constant array, which lives as long as the program: callers may
    // keep it, and nothing is copied or freed. Its length comes from the array, so a row added
    // above reaches the Keys page without a count to change. Anything that takes `entries` apart
    // must go by the double quotes, not by the commas: "Read slower", "Read faster" are two
    // entries, while "Enter, Space or a click on the message box finishes a typing message" is a
    // single one with a comma inside.
    return Rows;
}
