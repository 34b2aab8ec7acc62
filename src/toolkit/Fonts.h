// SPDX-License-Identifier: MIT
// The game names its fonts by their Japanese Windows face names; Debian's IPA fonts stand in
// for them. Sizes are set in pixels so that the layout does not follow the screen's DPI.
#pragma once

#include <QFont>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

extern const QString Font_gothic; // "ＭＳ ゴシック", fixed pitch
extern const QString Font_pgothic; // "ＭＳ Ｐゴシック", proportional

// Registers the substitutes for the two face names; Toolkit_init does it.
void Fonts_init();

// The face at the pixel size that `points` had on the original's 96 dpi screen.
QFont Font_make(const QString& face, double points, bool bold = false);
int Font_pixels(double points);

// ---- Which installed fonts can draw a text ----

// The characters one face has glyphs for, as fontconfig knows them (its font cache): asking
// for a character costs a lookup in a table, where drawing it to find out would cost a glyph.
class FontCharset {
public:
    FontCharset() = default;
    // A set of exactly `chars`: a test's stand-in for an installed face.
    static FontCharset of(const std::vector<char32_t>& chars);
    bool has(char32_t c) const;
    // Whether every one of `chars` is here.
    bool covers(const FontCharset& chars) const;

    struct Held;
    std::shared_ptr<Held> held; // fontconfig's set, released with the last copy
};

// One face installed on the desktop: its family as drawing asks for it (its English name where
// it has one, the same under every language), its file and the file's
// modification time, whether it is the family's upright face of normal width, its weight
// (fontconfig's scale: 80 regular, 200 bold) and its characters.
struct FontFace {
    QString family;
    QString file;
    qint64 modified = 0;
    bool upright = true;
    int weight = 80;
    FontCharset chars;
};

// Every face fontconfig lists.
std::vector<FontFace> Font_faces();

// The families of `faces`, sorted, whose face the box draws in (the upright one of the weight
// nearest the regular) has a glyph for every one of `chars`: a family that lacks one is left
// out, so that no text shows as empty boxes.
QStringList Fonts_covering(const std::vector<FontFace>& faces, const std::vector<char32_t>& chars);

// Works out Fonts_covering(Font_faces(), chars()) once for each `key` (a set of texts) in the
// process, on a thread of its own: `chars` is called there. `done` is called on the main thread
// with the families, as long as `receiver` lives: at once when they are known.
void Fonts_covering_find(const QString& key, std::function<std::vector<char32_t>()> chars,
    QObject* receiver, std::function<void(const QStringList&)> done);
// The families found for `key`; nullopt while they are being worked out or were never asked.
std::optional<QStringList> Fonts_covering_known(const QString& key);

// Forgets what was found, so that it is worked out again: a fresh start, as a test wants one.
// Waits for what is being worked out.
void Fonts_covering_forget();

// Whether the desktop has the family `family` installed.
bool Font_family_installed(const QString& family);
