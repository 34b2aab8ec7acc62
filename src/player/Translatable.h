// SPDX-License-Identifier: MIT
// What of the story a translation replaces, and the entry of a translation file each is found
// under: the exporter writes these keys and the player looks its texts up by them.
#pragma once

#include "player/Script.h"

#include <QString>

#include <optional>
#include <vector>

// The entry of a translation that translates something shown: gettext's msgctxt (when
// has_context) and msgid.
struct TranslationKey {
    QString context;
    bool has_context = false;
    QString id;
    bool operator==(const TranslationKey&) const = default;
};

// A message: its speaker's name as context (none for narration) and its lines joined with "\n",
// "＠" kept.
TranslationKey Message_key(const MessageArg& message);

// A speaker's name, as the box's name field shows it: context "speaker". Nullopt for a name
// that is nothing to translate (empty, or the hero's "＠" alone).
std::optional<TranslationKey> Speaker_key(const QString& name);

// The file of a chapter's translation ("n02.po") and of the windows' texts.
QString Translation_file(int chapter);
extern const QString Program_translation_file; // "program.po"

// A text a window of the story shows, its place as context ("options", "profile"): the
// chapter select's captions, the name entry's prompt and default name, the options dialog's and
// the profile's texts. The id is the text as shown, a CR LF in it written as "\n".
struct ProgramText {
    QString context;
    QString id;
    QString note; // for the translator: where it shows and how much room it has
};
const std::vector<ProgramText>& Program_texts();
