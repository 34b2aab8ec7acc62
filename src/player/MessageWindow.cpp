// SPDX-License-Identifier: MIT
#include "player/MessageWindow.h"

#include "player/GameData.h"
#include "player/TextLayout.h"
#include "player/Translation.h"
#include "state/Module1.h"
#include "toolkit/Art.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Clock.h"
#include "toolkit/Controls.h"
#include "toolkit/Fonts.h"
#include "toolkit/Surface.h"
#include "toolkit/Text.h"
#include "voice/Speech.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

QString with_name(QString field)
{
    return field.replace(QChar(Name_placeholder), Game_state.Chara_nm);
}

// As it is read aloud: who speaks (unless the reader chose the text alone), then the text, its
// lines one sentence. Lines break where the
// box is full, so they join without a space, unless two words of Latin letters or digits meet.
QString spoken(const MessageArg& message)
{
    QString text;
    for (const QString& field : message.lines) {
        const QString line = with_name(field).trimmed();
        if (line.isEmpty())
            continue;
        const auto latin = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
        if (!text.isEmpty() && latin(text.back()) && latin(line.front()))
            text += QLatin1Char(' ');
        text += line;
    }
    const QString name = Speech_speaker_names() ? with_name(message.name).trimmed() : QString();
    if (name.isEmpty() || text.isEmpty())
        return name + text;
    return name + QStringLiteral("。") + text;
}

// The message whole as the box shows it: its lines, the hero's name in them, what the code
// page cannot draw as "?".
QString shown_text(const MessageArg& message)
{
    QStringList lines;
    for (const QString& field : message.lines)
        lines << Cp932_drawn(with_name(field));
    return lines.join(QLatin1Char('\n'));
}

// Tells a screen reader or braille display what `widget` now says.
void accessible_set(QWidget* widget, const QString& text)
{
    if (widget->accessibleName() == text)
        return;
    widget->setAccessibleName(text);
    QAccessibleEvent changed(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

// What a screen reader is told the box says: the translation where one shows.
QString box_text(const MessageArg& message)
{
    const std::optional<TranslatedMessage> translated
        = Translation_message(Game_state.Chapter_no, message);
    return translated && translated->text ? with_name(*translated->text) : shown_text(message);
}

// A translation is read as its text says it, its lines joined by spaces.
QString spoken_translated(const MessageArg& message, const TranslatedMessage& shown)
{
    const QString name = Speech_speaker_names()
        ? with_name(shown.name ? *shown.name : message.name).trimmed()
        : QString();
    QString text
        = shown.text ? with_name(*shown.text).simplified() : spoken({0, {}, message.lines});
    if (name.isEmpty() || text.isEmpty())
        return name + text;
    return name + QStringLiteral(": ") + text;
}

} // namespace

QImage Speaker_marker()
{
    return Art_image(QStringLiteral("huki.ico"));
}

MessageWindow::MessageWindow(QWidget* form, Surface* stage, Clock& clock)
    : Label2(new QLabel(form))
    , msg0(new QLabel(form))
    , msg1(new Surface(form, QSize(569, 81), Qt::white, 0, SurfacePixels::Device))
    , lbl_Next(new ClickLabel(QStringLiteral("▼"), form))
    , huki(new ClickLabel(stage))
    , text_font_(Box_text_font())
    , stage_(stage)
    , clock_(clock)
{
    Label_place(Label2, QRect(0, 400, 604, 121),
        {.font = {}, .text = Qt::black, .back = Qt::white, .border = true});
    Label_place(msg0, QRect(8, 408, 169, 25),
        {.font = Font_make(Font_pgothic, 14.25, true), .text = Qt::black, .back = Qt::white});
    msg1->move(8, 432);
    msg1->redraw = [this](QImage& fresh) {
        for (const Drawn& d : drawn_)
            draw_into(fresh, d);
    };
    Label_place(lbl_Next, QRect(580, 500, 0, 0),
        {.font = Font_make(Font_pgothic, 12, true), .text = Colorref(0x00DA5E21)});
    lbl_Next->setCursor(Qt::PointingHandCursor);
    lbl_Next->hide();

    huki->setPixmap(QPixmap::fromImage(Speaker_marker()));
    huki->resize(32, 32);
    huki->move(stage->client_origin() + QPoint(10, 364));
    huki->hide();
}

void MessageWindow::fonts_load() const
{
    for (const QFont& font : {msg0->font(), lbl_Next->font()})
        QFontMetrics(font).height();
    // A character drawn as the text is readies the drawing of text, which the first message
    // would otherwise wait for.
    const QImage& box = msg1->image();
    QImage scratch(QSize(Box_pen_step, Box_line_step) * box.devicePixelRatio(), box.format());
    scratch.setDevicePixelRatio(box.devicePixelRatio());
    QPainter p(&scratch);
    p.setFont(text_font_);
    p.drawText(
        scratch.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("あ"));
}

QColor MessageWindow::ground() const
{
    if (look_.opacity >= 100)
        return look_.paper;
    // The box lies on the window's own face, one solid color: the paper mixed with it is what
    // a see-through box over it shows, pixel for pixel, and the text drawn on it stays opaque.
    const QColor behind = Label2->parentWidget()->palette().color(QPalette::Window);
    const double a = std::clamp(look_.opacity, 0, 100) / 100.0;
    const auto mix
        = [a](int over, int under) { return int(std::lround(over * a + under * (1 - a))); };
    return QColor(mix(look_.paper.red(), behind.red()), mix(look_.paper.green(), behind.green()),
        mix(look_.paper.blue(), behind.blue()));
}

void MessageWindow::name_font()
{
    QFont name = Font_make(Font_pgothic, 14.25, true);
    if (!look_.font.isEmpty() && (look_.font_original || Translation_shown()))
        name.setFamilies({look_.font});
    if (name != msg0->font())
        msg0->setFont(name);
}

void MessageWindow::labels_color()
{
    for (QLabel* label : {Label2, msg0}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, ground());
        pal.setColor(QPalette::WindowText, look_.name); // the name, and the box's border
        label->setPalette(pal);
    }
    QPalette pal = lbl_Next->palette();
    pal.setColor(QPalette::WindowText, look_.marker);
    lbl_Next->setPalette(pal);
    name_font();
    QFont marker = lbl_Next->font();
    marker.setPixelSize(int(look_.marker_points * 4 / 3 + 0.5));
    lbl_Next->setFont(marker);
    lbl_Next->adjustSize();
}

void MessageWindow::set_look(const BoxLook& look)
{
    if (look == look_)
        return;
    const QPoint corner = lbl_Next->geometry().bottomRight();
    const bool refit = look.font != look_.font || look.font_original != look_.font_original
        || look.letter_spacing != look_.letter_spacing;
    look_ = look;
    text_font_ = Box_text_font();
    if (!look_.font.isEmpty())
        text_font_.setFamilies({look_.font});
    labels_color();
    lbl_Next->move(corner - QPoint(lbl_Next->width() - 1, lbl_Next->height() - 1));
    msg1->set_back_color(ground());
    if (refit) {
        // A translated text may lie otherwise in another font: laid out anew.
        Message_redraw();
        if (in_box_.empty() || typing_) {
            msg1->clear();
            for (const Drawn& d : drawn_)
                draw_into(msg1->image(), d);
            msg1->refresh();
        }
        return;
    }
    msg1->clear();
    for (const Drawn& d : drawn_)
        draw_into(msg1->image(), d);
    msg1->refresh();
}

void MessageWindow::glyphs_warm(const MessageArg& message) const
{
    const QImage& box = msg1->image();
    QImage scratch(QSize(Box_pen_step, Box_line_step) * 2 * box.devicePixelRatio(), box.format());
    scratch.setDevicePixelRatio(box.devicePixelRatio());
    // Each character once, and only those inside the box: a line may be as long as its chapter.
    QSet<QChar> drawn;
    for (qsizetype i = 0; i < message.lines.size() && i * Box_line_step < Box_clip_bottom; ++i) {
        const QString line = with_name(message.lines[i]);
        for (qsizetype x = 0; x < line.size() && x < Box_cells + 1; ++x) {
            const QChar c = line[x];
            const QChar shown = Cp932_representable(c) ? c : QLatin1Char('?');
            if (!drawn.contains(shown)) {
                drawn.insert(shown);
                draw_into(scratch, Drawn{QString(shown), 0, 0, false});
            }
        }
    }
    // The name as its label draws it.
    QImage label(msg0->size() * msg0->devicePixelRatio(), box.format());
    label.setDevicePixelRatio(msg0->devicePixelRatio());
    QPainter p(&label);
    p.setFont(msg0->font());
    p.drawText(QRect(QPoint(), msg0->size()), int(msg0->alignment()),
        Cp932_drawn(with_name(message.name.left(64))));
}

void MessageWindow::clear()
{
    msg0->setText(QString());
    accessible_set(msg0, QString());
    accessible_set(msg1, QString());
    drawn_.clear();
    in_box_.clear();
    msg1->clear();
    msg1->refresh();
}

void MessageWindow::draw_char(QChar c, int x, int top)
{
    // The original drew each character in the ANSI code page; what it cannot hold shows as "?".
    const QChar shown = Cp932_representable(c) ? c : QLatin1Char('?');
    const QRect rect(QPoint(x, top), QPoint(Box_clip_right - 1, Box_clip_bottom - 1));
    if (rect.isEmpty())
        return;
    // The image first: at a new ratio it is drawn anew from what came before this character.
    QImage& image = msg1->image();
    drawn_.push_back({QString(shown), qreal(x), top, false});
    draw_into(image, drawn_.back());
}

void MessageWindow::draw_part(const QString& part, qreal x, int top, const QFont& font)
{
    if (top >= Box_clip_bottom || x >= Box_clip_right)
        return;
    drawn_.push_back({part, x, top, true, font});
    draw_into(msg1->image(), drawn_.back());
}

MessageWindow::Fitted MessageWindow::translated_fit(const QString& text) const
{
    std::vector<QFont> fonts;
    if (!look_.font.isEmpty())
        fonts.push_back(text_font_);
    // The designed font is the one a translation's fit was checked in.
    fonts.push_back(Box_text_font());
    for (const QFont& font : fonts)
        for (int spacing = std::clamp(look_.letter_spacing, 0, 8); spacing >= 0; --spacing) {
            QFont spaced = font;
            if (spacing > 0)
                spaced.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
            TextLayout layout = Text_layout(text, spaced, Box_width, Box_lines);
            if (layout.fits)
                return {std::move(layout), spaced};
        }
    return {Box_layout(text), Box_text_font()};
}

void MessageWindow::draw_into(QImage& image, const Drawn& d) const
{
    QPainter p(&image);
    p.setPen(look_.ink);
    if (d.part) {
        p.setFont(d.font);
        p.setClipRect(QRect(0, 0, Box_clip_right, Box_clip_bottom));
        p.drawText(QRectF(d.x, d.top, Box_clip_right - d.x, Box_line_step * 2),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, d.shown);
        return;
    }
    if (!look_.font.isEmpty() && look_.font_original) {
        p.setFont(text_font_);
        // Another font keeps the original's cells: each character in the middle of its own,
        // narrowed to fit it when it is wider.
        const QRectF cell(d.x, d.top, Box_pen_step, Box_line_step * 2);
        p.setClipRect(QRect(0, 0, Box_clip_right, Box_clip_bottom));
        const qreal wide = QFontMetricsF(text_font_).horizontalAdvance(d.shown);
        if (wide > Box_pen_step) {
            p.translate(cell.left(), 0);
            p.scale(Box_pen_step / wide, 1);
            p.drawText(QRectF(0, cell.top(), wide, cell.height()),
                Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, d.shown);
            return;
        }
        p.drawText(cell, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, d.shown);
        return;
    }
    p.setFont(Box_text_font());
    const int x = int(d.x);
    const QRect rect(QPoint(x, d.top), QPoint(Box_clip_right - 1, Box_clip_bottom - 1));
    p.setClipRect(rect);
    p.drawText(QRect(x, d.top, Box_clip_right - x, Box_clip_bottom - d.top + Box_line_step),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, d.shown);
}

QString MessageWindow::name_shown(const MessageArg& message) const
{
    const std::optional<TranslatedMessage> shown
        = Translation_message(Game_state.Chapter_no, message);
    if (shown && shown->name)
        return with_name(*shown->name);
    // The name is drawn by the rule the text is: as the original's ANSI drawing showed it.
    return Cp932_drawn(with_name(message.name));
}

void MessageWindow::draw_translated(const QString& text)
{
    const Fitted fitted = translated_fit(with_name(text));
    for (qsizetype i = 0; i < fitted.layout.lines.size(); ++i)
        draw_part(fitted.layout.lines[i], 0, int(i) * Box_line_step, fitted.font);
}

void MessageWindow::draw_whole(const MessageArg& message)
{
    const std::optional<TranslatedMessage> shown
        = Translation_message(Game_state.Chapter_no, message);
    if (shown && shown->text) {
        draw_translated(*shown->text);
        return;
    }
    for (qsizetype i = 0; i < message.lines.size(); ++i) {
        const int top = int(i) * Box_line_step;
        int x = 0;
        for (const QChar c : with_name(message.lines[i])) {
            if (top < Box_clip_bottom)
                draw_char(c, x, top);
            x += Box_pen_step;
        }
    }
}

void MessageWindow::rebuild()
{
    drawn_.clear();
    msg1->clear();
    for (const MessageArg& message : in_box_)
        draw_whole(message);
    msg1->refresh();
}

void MessageWindow::Message_redraw()
{
    name_font();
    if (typing_) {
        redraw_ = true;
        Typing_finish();
        return;
    }
    if (in_box_.empty())
        return;
    msg0->setText(name_shown(in_box_.back()));
    rebuild();
}

bool MessageWindow::type_translated(const QString& text)
{
    const Fitted fitted = translated_fit(with_name(text));
    const TextLayout& layout = fitted.layout;
    const QFontMetricsF metrics(fitted.font);
    qint64 deadline = clock_.now();
    for (qsizetype i = 0; i < layout.lines.size(); ++i) {
        const QString& line = layout.lines[i];
        const int top = int(i) * Box_line_step;
        // A character as the reader sees one: a letter with its accents, a pair of surrogates.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
        qsizetype from = 0;
        for (qsizetype to = finder.toNextBoundary(); to != -1; to = finder.toNextBoundary()) {
            draw_part(line.mid(from, to - from), metrics.horizontalAdvance(line.left(from)), top,
                fitted.font);
            from = to;
            if (!type_step(deadline))
                return false;
        }
        if (!finish_ && Game_state.Message_speed >= 3 && !clock_.process_events())
            return false;
    }
    return true;
}

bool MessageWindow::type_step(qint64& deadline)
{
    if (finish_)
        return true; // the rest shows at once
    msg1->refresh();
    if (hurry && hurry()) {
        finish_ = true;
        return true;
    }
    const int speed = Game_state.Message_speed;
    // Ended early by Typing_finish, the typing goes on at once; by a close, it stops.
    return speed >= 3 || clock_.pause_step(deadline, Typing_step_ms(speed), msg1) || finish_;
}

void MessageWindow::Typing_finish()
{
    if (!typing_ || finish_)
        return;
    finish_ = true;
    clock_.interrupt(msg1); // the pause after the last character drawn ends now
}

bool MessageWindow::Message_show(const MessageArg& message)
{
    typing_ = true;
    finish_ = false;
    const struct Typed {
        bool& flag;
        ~Typed() { flag = false; }
    } typed{typing_};
    huki->move(stage_->client_origin() + QPoint((message.column - 1) * Column_width + 10, 364));
    huki->show();
    in_box_.push_back(message);
    const std::optional<TranslatedMessage> translated
        = Translation_message(Game_state.Chapter_no, message);
    msg0->setText(name_shown(message));
    // A reader's own screen reader gets the message whole as it begins, as nemori's voice does.
    accessible_set(msg0, msg0->text());
    accessible_set(msg1, box_text(message));
    Speech_say(translated ? spoken_translated(message, *translated) : spoken(message));
    if (!clock_.process_events())
        return false;

    if (translated && translated->text) {
        if (!type_translated(*translated->text))
            return false;
        // Drawn whole once typed, so that it shows as its lines drawn at once would.
        rebuild();
        if (redraw_) {
            redraw_ = false;
            msg0->setText(name_shown(message));
        }
        return true;
    }
    qint64 deadline = clock_.now();
    for (qsizetype i = 0; i < message.lines.size(); ++i) {
        const QString line = with_name(message.lines[i]);
        const int top = int(i) * Box_line_step;
        int x = 0;
        for (const QChar c : line) {
            if (top < Box_clip_bottom)
                draw_char(c, x, top);
            x += Box_pen_step;
            if (!type_step(deadline))
                return false;
        }
        if (!finish_ && Game_state.Message_speed >= 3 && !clock_.process_events())
            return false;
    }
    if (finish_)
        msg1->refresh();
    if (redraw_) {
        redraw_ = false;
        msg0->setText(name_shown(message));
        rebuild();
    }
    return true;
}

void MessageWindow::Message_draw(const MessageArg& message)
{
    huki->move(stage_->client_origin() + QPoint((message.column - 1) * Column_width + 10, 364));
    huki->show();
    in_box_.push_back(message);
    msg0->setText(name_shown(message));
    accessible_set(msg0, msg0->text());
    accessible_set(msg1, box_text(message));
    draw_whole(message);
    msg1->refresh();
}
