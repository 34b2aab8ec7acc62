// SPDX-License-Identifier: MIT
// The settings window's pages, each a list of choices made from a small description: what the
// reader reads, what kind of control, where the value is kept and its default, and when it
// applies. A choice of another part of nemori is a few lines here.
#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QObject;
class QWidget;
class SettingsGroup;

struct SettingChoice {
    enum class Kind {
        Check, // "1" or "0"
        Steps, // a whole number from low to high
        List, // one of items
    };
    const char* label; // in English, given to Tr()
    Kind kind;
    const SettingsGroup* group; // where it is kept: group and key
    QString key;
    QString fallback; // the default, as stored: off or today's behaviour
    std::vector<std::pair<const char*, QString>> items = {}; // List: caption, value stored
    int low = 0;
    int high = 0;
    // When it applies if not at once, and why; nullptr: at once.
    const char* applies = nullptr;
    // Where the value lives elsewhere than the store alone (reading aloud: the running Speech),
    // how it is read and set; when empty, the store is read and written.
    std::function<QString()> read = {};
    std::function<void(const QString&)> write = {};
    // A list whose further items are found later (the fonts that can draw the story): asked as
    // its control is made, it calls `add` with them, caption and value, then or once they are
    // known, as long as `control` lives.
    using Items = std::vector<std::pair<QString, QString>>;
    std::function<void(QObject* control, std::function<void(const Items&)> add)> items_found = {};
};

struct SettingsPage {
    const char* title; // in English, given to Tr()
    std::vector<SettingChoice> choices;
    const char* note = nullptr; // under the choices
    bool keys = false; // the Keys page: the keys table instead of choices
};

// The pages for a settings window opened over `over` (a game window, the title …), whose
// choices apply to it where they can.
std::vector<SettingsPage> Settings_pages(QWidget* over);

// The value of `choice` now, as stored ("1", "3", "auto"); a damaged one reads as the default.
QString Setting_value(const SettingChoice& choice);
// Sets `choice` to `value` and applies it.
void Setting_set(const SettingChoice& choice, const QString& value);
