// SPDX-License-Identifier: MIT
#include "player/MessageWindow.h"

#include "player/GameData.h"
#include "state/Module1.h"
#include "toolkit/Art.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Clock.h"
#include "toolkit/Controls.h"
#include "toolkit/Fonts.h"
#include "toolkit/Surface.h"
#include "toolkit/Text.h"
#include "voice/Speech.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSet>

namespace {

QString with_name(QString field)
{
    return field.replace(QChar(Name_placeholder), Game_state.Chara_nm);
}

// As it is read aloud: who speaks, then the text, its lines one sentence. Lines break where the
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
    const QString name = with_name(message.name).trimmed();
    if (name.isEmpty() || text.isEmpty())
        return name + text;
    return name + QStringLiteral("。") + text;
}

const QFont& Text_font()
{
    static const QFont font = Font_make(Font_gothic, 12);
    return font;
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
            draw_into(fresh, d.shown, d.x, d.top);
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
    p.setFont(Text_font());
    p.drawText(
        scratch.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("あ"));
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
                draw_into(scratch, shown, 0, 0);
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
    drawn_.clear();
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
    drawn_.push_back({shown, x, top});
    draw_into(image, shown, x, top);
}

void MessageWindow::draw_into(QImage& image, QChar shown, int x, int top)
{
    const QRect rect(QPoint(x, top), QPoint(Box_clip_right - 1, Box_clip_bottom - 1));
    QPainter p(&image);
    p.setClipRect(rect);
    p.setFont(Text_font());
    p.setPen(QColor(64, 64, 64));
    p.drawText(QRect(x, top, Box_clip_right - x, Box_clip_bottom - top + Box_line_step),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString(shown));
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
    // The name is drawn by the rule the text is: as the original's ANSI drawing showed it.
    msg0->setText(Cp932_drawn(with_name(message.name)));
    Speech_say(spoken(message));
    if (!clock_.process_events())
        return false;

    qint64 deadline = clock_.now();
    for (qsizetype i = 0; i < message.lines.size(); ++i) {
        const QString line = with_name(message.lines[i]);
        const int top = int(i) * Box_line_step;
        int x = 0;
        for (const QChar c : line) {
            if (top < Box_clip_bottom)
                draw_char(c, x, top);
            x += Box_pen_step;
            if (finish_)
                continue; // the rest shows at once, below
            msg1->refresh();
            if (hurry && hurry()) {
                finish_ = true;
                continue;
            }
            const int speed = Game_state.Message_speed;
            // Ended early by Typing_finish, the typing goes on at once; by a close, it stops.
            if (speed < 3 && !clock_.pause_step(deadline, Typing_step_ms(speed), msg1) && !finish_)
                return false;
        }
        if (!finish_ && Game_state.Message_speed >= 3 && !clock_.process_events())
            return false;
    }
    if (finish_)
        msg1->refresh();
    return true;
}

void MessageWindow::Message_draw(const MessageArg& message)
{
    huki->move(stage_->client_origin() + QPoint((message.column - 1) * Column_width + 10, 364));
    huki->show();
    msg0->setText(Cp932_drawn(with_name(message.name)));
    for (qsizetype i = 0; i < message.lines.size(); ++i) {
        const int top = int(i) * Box_line_step;
        int x = 0;
        for (const QChar c : with_name(message.lines[i])) {
            if (top < Box_clip_bottom)
                draw_char(c, x, top);
            x += Box_pen_step;
        }
    }
    msg1->refresh();
}
