// SPDX-License-Identifier: MIT
#include "toolkit/Fonts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>

const QString Font_gothic = QStringLiteral("ＭＳ ゴシック");
const QString Font_pgothic = QStringLiteral("ＭＳ Ｐゴシック");

void Fonts_init()
{
    QFont::insertSubstitutions(
        Font_gothic, QStringList() << QStringLiteral("IPAGothic") << QStringLiteral("IPAゴシック"));
    QFont::insertSubstitutions(Font_pgothic,
        QStringList() << QStringLiteral("IPAPGothic") << QStringLiteral("IPA Pゴシック"));
}

int Font_pixels(double points)
{
    // 9.75 pt is 13 px, 12 pt 16 px, 14.25 pt 19 px, 15.75 pt 21 px, 18 pt 24 px.
    return int(std::lround(points * 96.0 / 72.0));
}

QFont Font_make(const QString& face, double points, bool bold)
{
    QFont font(face);
    font.setPixelSize(Font_pixels(points));
    font.setBold(bold);
    // The hint guides Qt's choice when neither the face nor a substitute is installed; every face
    // but Font_gothic gets a proportional one.
    font.setStyleHint(face == Font_gothic ? QFont::TypeWriter : QFont::SansSerif);
    return font;
}

struct FontCharset::Held {
    explicit Held(FcCharSet* set)
        : set(set)
    {
    }
    ~Held() { FcCharSetDestroy(set); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    FcCharSet* set;
};

FontCharset FontCharset::of(const std::vector<char32_t>& chars)
{
    FontCharset made;
    made.held = std::make_shared<Held>(FcCharSetCreate());
    for (const char32_t c : chars)
        FcCharSetAddChar(made.held->set, c);
    return made;
}

bool FontCharset::has(char32_t c) const
{
    return held && FcCharSetHasChar(held->set, c);
}

bool FontCharset::covers(const FontCharset& chars) const
{
    if (!chars.held)
        return true;
    return held && FcCharSetIsSubset(chars.held->set, held->set);
}

std::vector<FontFace> Font_faces()
{
    std::vector<FontFace> faces;
    FcPattern* any = FcPatternCreate();
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_SLANT, FC_WEIGHT,
        FC_WIDTH, FC_CHARSET, static_cast<char*>(nullptr));
    FcFontSet* listed = FcFontList(nullptr, any, wanted);
    for (int i = 0; listed && i < listed->nfont; ++i) {
        FcPattern* face = listed->fonts[i];
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        FcCharSet* chars = nullptr;
        if (FcPatternGetString(face, FC_FAMILY, 0, &family) != FcResultMatch
            || FcPatternGetCharSet(face, FC_CHARSET, 0, &chars) != FcResultMatch)
            continue;
        FontFace made;
        made.family = QString::fromUtf8(reinterpret_cast<const char*>(family));
        // Fontconfig gives first the name in the desktop's language: the English one, where the
        // face has it, is the same under every language, as a stored choice must be.
        FcChar8* other = nullptr;
        FcChar8* language = nullptr;
        for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &other) == FcResultMatch; ++n)
            if (FcPatternGetString(face, FC_FAMILYLANG, n, &language) == FcResultMatch
                && qstrcmp(reinterpret_cast<const char*>(language), "en") == 0) {
                made.family = QString::fromUtf8(reinterpret_cast<const char*>(other));
                break;
            }
        if (FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch) {
            made.file = QString::fromUtf8(reinterpret_cast<const char*>(file));
            made.modified = QFileInfo(made.file).lastModified().toMSecsSinceEpoch();
        }
        int slant = FC_SLANT_ROMAN;
        int width = FC_WIDTH_NORMAL;
        // A variable font gives a range, not a number: it holds the regular among its weights.
        FcPatternGetInteger(face, FC_SLANT, 0, &slant);
        FcPatternGetInteger(face, FC_WIDTH, 0, &width);
        FcPatternGetInteger(face, FC_WEIGHT, 0, &made.weight);
        made.upright = slant == FC_SLANT_ROMAN && width == FC_WIDTH_NORMAL;
        made.chars.held = std::make_shared<FontCharset::Held>(FcCharSetCopy(chars));
        faces.push_back(std::move(made));
    }
    if (listed)
        FcFontSetDestroy(listed);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(any);
    return faces;
}

QStringList Fonts_covering(const std::vector<FontFace>& faces, const std::vector<char32_t>& chars)
{
    // The face drawing picks for a family asked for plainly: upright, the weight nearest 80.
    QHash<QString, const FontFace*> drawn;
    for (const FontFace& face : faces) {
        if (!face.upright)
            continue;
        const FontFace*& best = drawn[face.family];
        if (!best || std::abs(face.weight - 80) < std::abs(best->weight - 80))
            best = &face;
    }
    const FontCharset text = FontCharset::of(chars);
    QStringList found;
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it)
        if (it.value()->chars.covers(text))
            found << it.key();
    found.sort(Qt::CaseInsensitive);
    return found;
}

namespace {

struct Waiting {
    QPointer<QObject> receiver;
    std::function<void(const QStringList&)> done;
};

// Kept on the main thread: what each set of texts found, and who waits for a set in the works.
QHash<QString, QStringList> covering_known;
QHash<QString, std::vector<Waiting>> covering_waiting;

// Where the thread's answer is delivered: on the main thread, never deleted, so that an
// answer arriving as the program ends has somewhere to go.
QObject* covering_home()
{
    static QObject* home = [] {
        auto* made = new QObject;
        made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return home;
}

} // namespace

void Fonts_covering_find(const QString& key, std::function<std::vector<char32_t>()> chars,
    QObject* receiver, std::function<void(const QStringList&)> done)
{
    if (const auto known = covering_known.constFind(key); known != covering_known.cend()) {
        done(*known);
        return;
    }
    const bool working = covering_waiting.contains(key);
    covering_waiting[key].push_back({receiver, std::move(done)});
    if (working)
        return;
    QObject* home = covering_home();
    QThreadPool::globalInstance()->start([key, chars = std::move(chars), home] {
        const QStringList found = Fonts_covering(Font_faces(), chars());
        QMetaObject::invokeMethod(
            home,
            [key, found] {
                covering_known.insert(key, found);
                const std::vector<Waiting> waiting = covering_waiting.take(key);
                for (const Waiting& each : waiting)
                    if (each.receiver)
                        each.done(found);
            },
            Qt::QueuedConnection);
    });
}

std::optional<QStringList> Fonts_covering_known(const QString& key)
{
    const auto known = covering_known.constFind(key);
    if (known == covering_known.cend())
        return std::nullopt;
    return *known;
}

void Fonts_covering_forget()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(covering_home());
    covering_known.clear();
    covering_waiting.clear();
}

bool Font_family_installed(const QString& family)
{
    // Asked of fontconfig, which knows a family by each of its names: Qt's own list gives a
    // family by the name of the desktop's language ("IPA Pゴシック" under Japanese), while the
    // Look page offers and keeps the name fontconfig gives first.
    const QByteArray name = family.toUtf8();
    FcPattern* named = FcPatternCreate();
    FcPatternAddString(named, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* listed = FcFontList(nullptr, named, wanted);
    const bool found = listed && listed->nfont > 0;
    if (listed)
        FcFontSetDestroy(listed);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(named);
    return found;
}
