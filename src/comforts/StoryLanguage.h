// SPDX-License-Identifier: MIT
// The choice of a translation in the game window: T turns between the translation and the
// original at any moment, redrawing the message on screen, and the menu's "Language" lists the
// original and each translation found in tl/. The reader's choice is kept as [reader] Language.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Form1;
class QMenu;

// Chooses the translation at start: `language` given on the command line (--lang), else the
// stored one. A language that cannot be chosen is reported and the original shows.
void Story_language_start(const std::optional<QString>& language);

// The key under [reader] the reader's choice is kept in, and the choice written there.
extern const QString Story_language_key; // "Language"
bool Story_language_write(const QString& language);

class StoryLanguage final : public QObject {
public:
    explicit StoryLanguage(Form1& game);

    // T: translation or original, the message on screen redrawn.
    void Translation_toggle();
    // Chooses `language` (empty: the original), keeps it and redraws the message on screen.
    void Language_choose(const QString& language);
    // Told after the language shown changed, the message on screen redrawn.
    std::function<void()> changed;
    // "Language" and its entries: the original, then each translation found; none without a
    // translation.
    void Menu_entries_add(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& game_;
};
