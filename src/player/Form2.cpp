// SPDX-License-Identifier: MIT
#include "player/Form2.h"

#include "desktop/WindowPlace.h"
#include "player/TextLayout.h"
#include "player/Translation.h"
#include "state/Module1.h"
#include "toolkit/Art.h"
#include "toolkit/Clock.h"
#include "toolkit/Controls.h"
#include "toolkit/DialogFrame.h"
#include "toolkit/FocusMark.h"
#include "toolkit/Fonts.h"
#include "toolkit/PictureButton.h"
#include "toolkit/Text.h"
#include "voice/Speech.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

const QString Preview_text = QStringLiteral("メッセージはこのように表示されます");
const QString Instant_help = QStringLiteral("メッセージを一度に全部表示します");
const QString Manual_help = QStringLiteral("エンターまたはスペースキーの押下\r\n"
                                           "もしくはメッセージ右下に表示される▼をクリックして次の"
                                           "メッセージを表示します");
const QString Auto_help = QStringLiteral("指定秒数が経過すると次のメッセージを表示します");
const QString Sound_on_help = QStringLiteral("効果音を再生します");
const QString Sound_off_help = QStringLiteral("効果音を再生しません");

// The places of the texts, in the dialog or (the mode's and sound's choices) in their frames.
constexpr QSize Dialog_size{300, 300};
constexpr QPoint Speed_heading{8, 8}, Mode_heading{8, 56}, Sound_heading{8, 104};
const struct Choice {
    const char* text;
    QRect place;
} Speeds[4] = {{"速い", {88, 32, 57, 17}}, {"普通", {152, 32, 57, 17}}, {"遅い", {216, 32, 57, 17}},
    {"最速", {24, 32, 57, 17}}}, // by Message_speed
    Modes[2] = {{"マニュアル", {0, 0, 113, 17}}, {"オート", {128, 0, 65, 17}}},
  Sounds[2] = {{"ON", {0, 0, 65, 17}}, {"OFF", {128, 0, 65, 17}}};
constexpr QRect Help_place{8, 152, 281, 105};
constexpr QRect Ok_place{8, 264, 281, 25};

QFont control_font()
{
    return Font_make(Font_pgothic, 12, true);
}

QFont help_font()
{
    return Font_make(Font_pgothic, 9.75);
}

QRadioButton* option_button(const QString& caption, const QRect& place, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    button->setGeometry(place);
    button->setFont(control_font());
    QPalette pal = button->palette();
    // A button fills with the Button role, its label reads WindowText; set both pairs.
    pal.setColor(QPalette::Window, Colorref(0x00F9E6B9));
    pal.setColor(QPalette::Button, Colorref(0x00F9E6B9));
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(pal);
    button->setAutoFillBackground(true);
    return button;
}

QLabel* heading(const QString& text, QPoint place, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    Label_place(label, QRect(place, QSize()), {.font = control_font(), .text = Qt::white});
    return label;
}

QWidget* frame(const QRect& place, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setGeometry(place);
    return frame;
}

} // namespace

Form2::Form2(Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , clock_(clock)
    , back_(Art_pixmap(QStringLiteral("options_back.gif")))
{
    setFixedSize(Dialog_size);
    const auto choice = [](const Choice& c, QWidget* parent) {
        return option_button(Program_text(QString::fromUtf8(c.text)), c.place, parent);
    };

    Label1 = heading(Program_text(QStringLiteral("表示スピード")), Speed_heading, this);
    // Left to right the buttons read instant, fast, normal, slow; their indices are the speeds.
    for (const int i : {3, 0, 1, 2})
        Option1[size_t(i)] = choice(Speeds[i], this);

    Label2 = heading(Program_text(QStringLiteral("表示モード")), Mode_heading, this);
    Frame2 = frame({24, 80, 257, 17}, this);
    Option2[0] = choice(Modes[0], Frame2);
    Option2[1] = choice(Modes[1], Frame2);
    lbl_Interval = new QLabel(QStringLiteral("3"), Frame2);
    Label_place(lbl_Interval, {200, 0, 33, 17},
        {.font = control_font(),
            .text = Qt::black,
            .back = QGuiApplication::palette().color(QPalette::Base),
            .border = true,
            .align = Qt::AlignRight | Qt::AlignVCenter});
    VScroll1 = new QScrollBar(Qt::Vertical, Frame2);
    VScroll1->setGeometry(232, 0, 17, 17);
    VScroll1->setRange(Option_timer.low, Option_timer.high);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setValue(Option_timer.initial);
    // Reached by Tab like the other controls; a click on it keeps the focus where it was.
    VScroll1->setFocusPolicy(Qt::TabFocus);

    Label3 = heading(Program_text(QStringLiteral("サウンド")), Sound_heading, this);
    Frame1 = frame({32, 128, 241, 17}, this);
    Option3[0] = choice(Sounds[0], Frame1);
    Option3[1] = choice(Sounds[1], Frame1);

    Label4 = new QLabel(this);
    Label_place(Label4, Help_place,
        {.font = help_font(), .text = Qt::black, .back = Qt::white, .border = true});
    Label4->setTextFormat(Qt::PlainText);
    Label4->setWordWrap(true);

    Command1 = new PictureButton(
        Program_text(QStringLiteral("OK")), Art_pixmap(QStringLiteral("button.gif")), this);
    Command1->setGeometry(Ok_place);
    Command1->setFont(control_font());
    QPalette button_pal = Command1->palette();
    button_pal.setColor(QPalette::ButtonText, Qt::black);
    Command1->setPalette(button_pal);

    // Each row is a choice of its own.
    auto* speeds = new QButtonGroup(this);
    for (QRadioButton* b : Option1)
        speeds->addButton(b);
    auto* modes = new QButtonGroup(this);
    for (QRadioButton* b : Option2)
        modes->addButton(b);
    auto* sounds = new QButtonGroup(this);
    for (QRadioButton* b : Option3)
        sounds->addButton(b);
    Option1[1]->setChecked(true);
    Option2[0]->setChecked(true);
    Option3[0]->setChecked(true);

    // Opening never starts a preview: the load selects the stored speed before the click
    // handlers are connected (and a selection made in code raises no click anyway).
    Form_Load();

    // The keyboard starts at the chosen speed, not at whichever button comes first.
    if (QAbstractButton* chosen = speeds->checkedButton())
        chosen->setFocus();

    for (int i = 0; i < int(Option1.size()); ++i)
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    // The help texts follow the mouse, as the original's mouse-move handlers did.
    for (QRadioButton* b : {Option2[0], Option2[1], Option3[0], Option3[1]}) {
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form2::VScroll1_Change);
    // No default button: the Enter the reader advanced with must not close the dialog unseen.
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    Speech_entries();
    new DialogFrame(this);
    new FocusMark(this);
    new WindowPlace(this, QStringLiteral("Form2"));
}

void Form2::Form_Load()
{
    if (Game_state.Message_speed >= 0 && Game_state.Message_speed < int(Option1.size()))
        Option1[Game_state.Message_speed]->setChecked(true);
    if (Game_state.Message_type >= 0 && Game_state.Message_type < int(Option2.size()))
        Option2[Game_state.Message_type]->setChecked(true);
    // The label shows what the scroll bar holds, so a delay outside 1 to 10 is never offered
    // back to the store.
    VScroll1->setValue(Game_state.Message_timer);
    lbl_Interval->setText(QString::number(VScroll1->value()));
    Option3[Game_state.Sound_use == 0 ? 1 : 0]->setChecked(true);
}

void Form2::Option1_Click(int index)
{
    // A stray click that reaches a closed dialog previews nothing.
    if (Preview_busy || !isVisible() || index < 0 || index >= int(Option1.size()))
        return;
    if (index == 3) {
        Label4->setText(Program_text(Instant_help));
        return;
    }
    Label4->setText(QString());
    Preview_busy = true;
    // Typed as the message window types. The dialog lives on its opener's stack until its
    // modal loop ends, which waits for these pauses: it outlives every one of them.
    qint64 deadline = clock_.now();
    const QString preview = Program_text(Preview_text);
    for (qsizetype k = 1; k <= preview.size(); ++k) {
        Label4->setText(preview.left(k));
        if (!clock_.pause_step(deadline, Typing_step_ms(index), this))
            break;
    }
    Preview_busy = false;
}

QString Form2::Option2_help(int index)
{
    return Program_text(index != 0 ? Auto_help : Manual_help);
}

QString Form2::Option3_help(int index)
{
    return Program_text(index != 0 ? Sound_off_help : Sound_on_help);
}

void Form2::Option2_MouseMove(int index)
{
    Label4->setText(Option2_help(index));
}

void Form2::Option3_MouseMove(int index)
{
    Label4->setText(Option3_help(index));
}

void Form2::Speech_entries()
{
    // Each choice read aloud as the mouse or the focus lands on it: its row, its caption and
    // what the help box says of it.
    const auto choice = [](const QLabel* row, const QRadioButton* b, const QString& help) {
        QString text = row->text() + QStringLiteral("、") + b->text();
        if (!help.isEmpty())
            text += QStringLiteral("。") + QString(help).remove(QStringLiteral("\r\n"));
        return text;
    };
    for (QRadioButton* b : Option1)
        Speech_describe(b, [this, b, choice] {
            return choice(Label1, b, b == Option1[3] ? Program_text(Instant_help) : QString());
        });
    for (int i = 0; i < int(Option2.size()); ++i)
        Speech_describe(
            Option2[i], [this, i, choice] { return choice(Label2, Option2[i], Option2_help(i)); });
    for (int i = 0; i < int(Option3.size()); ++i)
        Speech_describe(
            Option3[i], [this, i, choice] { return choice(Label3, Option3[i], Option3_help(i)); });
    const auto delay
        = [this] { return QStringLiteral("オートの秒数、") + QString::number(VScroll1->value()); };
    Speech_describe(VScroll1, delay);
    connect(VScroll1, &QScrollBar::valueChanged, this, [delay] { Speech_say(delay()); });
    Speech_describe(Command1, [this] { return Command1->text(); });
}

void Form2::VScroll1_Change()
{
    lbl_Interval->setText(QString::number(VScroll1->value()));
}

void Form2::Command1_Click()
{
    if (!isVisible())
        return; // a second click that reaches OK once it closed the dialog stores nothing
    Game_state.Message_speed = 3;
    for (int i = 0; i < 3; ++i) {
        if (Option1[i]->isChecked()) {
            Game_state.Message_speed = std::int16_t(i);
            break;
        }
    }
    Game_state.Message_type = Option2[0]->isChecked() ? 0 : 1;
    Game_state.Message_timer = Int16_parse(lbl_Interval->text()).value_or(VScroll1->value());
    Game_state.Sound_use = Option3[0]->isChecked() ? 1 : 0;
    Setting_save();
    accept();
}

void Form2::reject()
{
}

void Form2::done(int result)
{
    clock_.interrupt(this);
    QDialog::done(result);
}

bool Form2::focusNextPrevChild(bool next)
{
    if (!QDialog::focusNextPrevChild(next))
        return false;
    // Tab enters a row of choices at its chosen one, as the desktop's dialogs do; the arrow
    // keys move through the row.
    auto* radio = qobject_cast<QRadioButton*>(focusWidget());
    QAbstractButton* chosen = radio && radio->group() ? radio->group()->checkedButton() : nullptr;
    if (chosen && chosen != radio)
        chosen->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    // The keyboard brings the help texts too, for a reader who does not use the mouse.
    const bool keyboard = event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason
        && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason;
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove || keyboard) {
        for (int i = 0; i < 2; ++i) {
            if (watched == Option2[i])
                Option2_MouseMove(i);
            else if (watched == Option3[i])
                Option3_MouseMove(i);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form2::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, back_);
}

std::vector<TextPlace> Form2::Text_places()
{
    const QString context = QStringLiteral("options");
    std::vector<TextPlace> places;
    // A heading is as wide as its text, up to the dialog's edge.
    for (const auto& [text, at] : {std::pair{"表示スピード", Speed_heading},
             std::pair{"表示モード", Mode_heading}, std::pair{"サウンド", Sound_heading}})
        places.push_back({context, QString::fromUtf8(text), QStringLiteral("a heading"),
            control_font(), Dialog_size.width() - at.x(), 0});
    // A choice's room is its button's, the mark included: only what surely overflows shows.
    const auto choices = [&](const auto& row) {
        for (const Choice& c : row)
            places.push_back({context, QString::fromUtf8(c.text), QStringLiteral("a choice"),
                control_font(), c.place.width(), c.place.height()});
    };
    choices(Speeds);
    choices(Modes);
    choices(Sounds);
    for (const QString& help :
        {Preview_text, Instant_help, Manual_help, Auto_help, Sound_on_help, Sound_off_help})
        places.push_back({context,
            QString(help).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
            QStringLiteral("the help box"), help_font(), Help_place.width(), Help_place.height()});
    places.push_back({context, QStringLiteral("OK"), QStringLiteral("the OK button"),
        control_font(), Ok_place.width(), Ok_place.height()});
    return places;
}
