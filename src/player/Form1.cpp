// SPDX-License-Identifier: MIT
#include "player/Form1.h"

#include "desktop/Screenshot.h"
#include "desktop/Startup.h"
#include "desktop/WindowPlace.h"
#include "player/Form2.h"
#include "player/Form3.h"
#include "player/GameData.h"
#include "player/Opening.h"
#include "player/TextLayout.h"
#include "player/Translation.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Controls.h"
#include "toolkit/Fonts.h"
#include "toolkit/Language.h"
#include "toolkit/Picture.h"
#include "toolkit/Sound.h"
#include "toolkit/Text.h"
#include "voice/Speech.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The chapter's caption over the stage, from the stage's client corner.
constexpr QRect Caption_place{192, 168, 209, 33};

QFont caption_font()
{
    return Font_make(Font_pgothic, 18, true);
}

// Holds the reading while it lives, as a modal dialog of the window does.
struct Held {
    explicit Held(Form1& form)
        : form(form)
    {
        form.hold_reading();
    }
    ~Held() { form.resume_reading(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Form1& form;
};

} // namespace

Form1::Form1(Services& services, QWidget* parent)
    : QDialog(parent)
    , content(new QWidget(this))
    , stage(content)
    , message(content, stage.main, services.clock)
    , lbl_Chapter(new ClickLabel(stage.main))
    , pic_end(new QWidget(content))
    , Label3(new QLabel(QStringLiteral("Fin."), pic_end))
    , Label1(new QLabel(QStringLiteral("Thank you for your playing."), pic_end))
    , tm_Start(services.clock, [this] { Chapter_open(Game_state.Chapter_no); })
    , tm_Next(services.clock, [this] { Chapter_open(Game_state.Chapter_no); })
    , tm_Wait(services.clock, [this] { Advance(); })
    , tm_Auto(services.clock, [this] { Advance(); })
    , fullscreen(this, content)
    , services_(services)
    , report_scope_(this)
    , note_timer_(services.clock, [this] { screenshot_note->hide(); })
{
    setWindowTitle(QStringLiteral("ピルカ ネモリ"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Window_size);
    content->setGeometry(QRect(QPoint(), Window_size));
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Face_color);
    setPalette(pal);

    Label_place(lbl_Chapter,
        Caption_place.translated(stage.main->client_origin().x(), stage.main->client_origin().y()),
        {.font = caption_font(), .text = Qt::white, .align = Qt::AlignHCenter | Qt::AlignTop});
    lbl_Chapter->hide();

    pic_end->setGeometry(216, 432, 185, 57);
    pic_end->setAutoFillBackground(true);
    QPalette white = pic_end->palette();
    white.setColor(QPalette::Window, Qt::white);
    pic_end->setPalette(white);
    Label_place(Label3, QRect(72, 0, 0, 0), {.font = Font_make(Font_pgothic, 15.75, true)});
    Label_place(
        Label1, QRect(0, 32, 0, 0), {.font = Font_make(Font_pgothic, 12), .fit = pic_end->width()});
    pic_end->hide();

    screenshot_note = new QLabel(content);
    Label_place(screenshot_note, QRect(8, 8, 0, 0),
        {.font = Font_make(Font_pgothic, 9.75), .text = Qt::white, .back = QColor(40, 40, 40)});
    screenshot_note->setMargin(3);
    screenshot_note->hide();

    message.hurry = [this] { return hurried_; };
    connect(stage.main, &Surface::clicked, this, &Form1::Stage_click);
    connect(message.lbl_Next, &ClickLabel::clicked, this, &Form1::Advance);

    new WindowPlace(this, QStringLiteral("Form1"));

    // The window's load: the first line is read 100 ms after it opens.
    tm_Auto.set_interval(Int16_mul(Game_state.Message_timer, 1000));
    tm_Start.set_interval(100);
    tm_Start.set_enabled(true);
}

Form1::~Form1()
{
    closed_ = true;
    joined_.clear();
    attached_.clear();
}

void Form1::attach(std::unique_ptr<QObject> part)
{
    attached_.push_back(std::move(part));
}

void Form1::Menu_entries_join(MenuPlace place, QObject* owner, std::function<void(QMenu*)> add)
{
    joined_.push_back({place, owner, std::move(add)});
}

void Form1::hold_reading()
{
    for (ClockTimer* timer : reading_timers())
        timer->hold();
    if (holds_++ == 0)
        Q_EMIT Reading_held();
}

void Form1::resume_reading()
{
    if (holds_ == 0)
        return;
    --holds_;
    for (ClockTimer* timer : reading_timers())
        timer->resume();
}

void Form1::set_hurried(bool on)
{
    if (hurried_ == on)
        return;
    hurried_ = on;
    if (!on || closed_ || timeless_)
        return;
    if (message.typing())
        message.Typing_finish();
    else if (tm_Wait.enabled())
        tm_Wait.set_interval(1); // at once, once the reading has returned to the loop
    else if (tm_Next.enabled())
        tm_Next.set_interval(1);
}

void Form1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The first line is read 100 ms after the window opened: loading the fonts and the picture
    // decoders now, while that time runs, keeps them off the first line's way.
    message.fonts_load();
    if (Startup_fullscreen())
        fullscreen.set_active(true);
    QFontMetrics(lbl_Chapter->font()).height();
    Picture_decoders_load();
    // So are the chapter's first pictures and glyphs, once the window has painted.
    Opening_warm_after_paint(stage.main, Game_state.Chapter_no, stage, message);
}

void Form1::report_line(const QString& problem, const QString& line)
{
    report_line(problem, LinePlace{file1_.line_number(), line});
}

void Form1::report_line(const QString& problem, const LinePlace& at)
{
    if (problem.isEmpty())
        return;
    // Alike for the box: the same problem on other lines, or with other files of a folder
    // ("img/back05: file not found" and "img/back07: file not found").
    QString kind = problem;
    static const QRegularExpression named(QStringLiteral("^(dat|img|snd)/[^:]*: "));
    kind.replace(named, QStringLiteral("\\1: "));
    Report(QStringLiteral("%1:%2: %3: \"%4\"")
               .arg(file_shown_, QString::number(at.number), problem, Line_shown(at.text)),
        kind);
}

void Form1::Chapter_open(int n)
{
    if (closed_)
        return;
    file_invalid_said_ = false;
    file_lf_said_ = false;
    report_scope_.chapter_start();
    QString problem;
    QByteArray digest;
    if (!Chapter_file_open(file1_, n, &file_shown_, &problem, &digest)) {
        Report(problem);
        close();
        return;
    }
    // Every listener hears of the chapter before any line of it is read: a place asked for
    // meanwhile (Run_to, by resume or a load) is read to once they all have.
    opening_ = true;
    open_at_ = 0;
    Q_EMIT Chapter_opened(n, file_shown_, digest);
    opening_ = false;
    if (closed_ || file1_.line_number() > 0)
        return;
    if (open_at_ > 0)
        run_to(std::exchange(open_at_, 0));
    else
        Advance();
}

void Form1::Advance()
{
    if (closed_ || !file1_.is_open())
        return;
    ++reading_;
    tm_Auto.set_enabled(false);
    Box_clear();
    if (services_.clock.process_events() && !reopen_)
        Read_on();
    reading_done();
}

bool Form1::Run_to(int line)
{
    // Not from inside a line under way (a message typing): its reading would go on from the
    // moved file. Reopen_at waits for it instead.
    if (closed_ || !file1_.is_open() || timeless_ || reading_ > 0
        || !Waiting_message_at(file1_, line))
        return false;
    if (opening_)
        open_at_ = line;
    else
        run_to(line);
    return true;
}

void Form1::run_to(int line)
{
    // What was to come from where the reading stood (a timed wait, the next chapter) goes
    // with the way to the place.
    for (ClockTimer* timer : reading_timers())
        timer->set_enabled(false);
    Box_clear();
    run_to_ = line;
    timeless_.emplace(
        stage, [this](const QString& problem, const LinePlace& at) { report_line(problem, at); });
    Read_on();
}

bool Form1::Reopen_at(int chapter, int line)
{
    if (closed_ || chapter < 0 || chapter > Epilogue || line < 1 || timeless_)
        return false;
    Reopening to{chapter, line, {}, {}, {}};
    QString problem;
    if (!Chapter_file_open(to.file, chapter, &to.shown, &problem, &to.digest)
        || !Waiting_message_at(to.file, line))
        return false;
    if (reading_ > 0) {
        // The line under way returns to the loop first: a message typing shows whole at once.
        reopen_ = std::move(to);
        message.Typing_finish();
        return true;
    }
    reopen(std::move(to));
    return true;
}

void Form1::reopen(Reopening to)
{
    for (ClockTimer* timer : reading_timers())
        timer->set_enabled(false);
    services_.sound.stop(); // what the place left behind sounded there, not here
    stage.reset();
    Box_clear();
    lbl_Chapter->hide();
    lbl_Chapter->clear();
    pic_end->hide();
    file_invalid_said_ = false;
    file_lf_said_ = false;
    report_scope_.chapter_start();
    file1_ = std::move(to.file);
    file_shown_ = to.shown;
    Game_state.Chapter_no = std::int16_t(to.chapter);
    reopened_ = true;
    opening_ = true;
    open_at_ = 0;
    Q_EMIT Chapter_opened(to.chapter, file_shown_, to.digest);
    opening_ = false;
    open_at_ = 0; // the place reopened is the one read to
    if (closed_ || file1_.line_number() > 0)
        return;
    run_to(to.line);
}

void Form1::reading_done()
{
    if (--reading_ > 0 || !reopen_)
        return;
    Reopening to = std::move(*reopen_);
    reopen_.reset();
    if (!closed_)
        reopen(std::move(to));
}

void Form1::Read_on()
{
    ++reading_;
    while (!closed_ && !reopen_) {
        if (timeless_ && file1_.line_number() >= run_to_ - 1) {
            // At the place: what the way there left is drawn, and the reading has its time back.
            TimelessRecord record = std::move(*timeless_);
            timeless_.reset();
            record.draw(message, lbl_Chapter);
            continue;
        }
        if (file1_.at_end()) {
            file1_.close();
            Chapter_end();
            Q_EMIT Reading_stopped();
            reading_done();
            return;
        }
        if (Line_exec(Line_read()) != 0) {
            Q_EMIT Reading_stopped();
            reading_done();
            return;
        }
    }
    timeless_.reset(); // closed on the way, or to be reopened: nothing is drawn
    reading_done();
}

QString Form1::Line_read()
{
    const QString line = file1_.read_line();
    if (file1_.line_invalid() && !file_invalid_said_) {
        file_invalid_said_ = true;
        report_line(Invalid_bytes_problem, line);
    }
    if (!file_lf_said_ && file1_.lf_only()) {
        file_lf_said_ = true;
        Report(Lf_only_problem(file_shown_, line));
    }
    return line;
}

QString Form1::Chapter_title() const
{
    return Program_text(Chapter_caption(Game_state.Chapter_no));
}

QString Form1::Chapter_caption(int n)
{
    return n == Epilogue ? QStringLiteral("Epilogue") : QStringLiteral("Chapter %1").arg(n);
}

std::vector<TextPlace> Form1::Text_places()
{
    std::vector<TextPlace> places;
    for (int n = 1; n <= Epilogue; ++n)
        places.push_back({QStringLiteral("chapter select"), Chapter_caption(n),
            QStringLiteral("the chapter's caption"), caption_font(), Caption_place.width(),
            Caption_place.height()});
    return places;
}

void Form1::Box_clear()
{
    message.clear();
    Q_EMIT Box_cleared();
    message.lbl_Next->hide();
    Key_preview = false;
    message.huki->hide();
}

void Form1::Chapter_end()
{
    Q_EMIT Chapter_ended();
    if (Game_state.Chapter_no == Epilogue) {
        Progress_write(Epilogue);
        pic_end->show();
        return;
    }
    const std::int16_t saved = Progress_read();
    if (Game_state.Replay_flag == 1 && Game_state.Chapter_no < saved) {
        close();
        return;
    }
    if (Game_state.Chapter_no == 0) {
        Options_show();
        if (closed_)
            return;
    }
    Game_state.Chapter_no = std::int16_t(Game_state.Chapter_no + 1);
    Progress_write(reopened_ ? std::max(Game_state.Chapter_no, saved) : Game_state.Chapter_no);
    Setting_save();
    tm_Next.set_interval(hurried_ ? 1 : 1000);
    tm_Next.set_enabled(true);
}

int Form1::Line_exec(const QString& text)
{
    const ScriptLine line = Line_parse(text);
    // Without time the lines only leave their state, to be drawn at the place.
    TimelessRecord* const timeless = timeless_ ? &*timeless_ : nullptr;
    const auto here = [&] { return LinePlace{file1_.line_number(), text}; };
    switch (line.op) {
    case Op::Skip:
        return 0;
    case Op::Bad:
        report_line(line.problem, text);
        return 0;
    case Op::Wait:
        if (timeless) {
            // The reading would stop here, and empty the box as it goes on.
            timeless->Box_clear();
            Q_EMIT Box_cleared();
            return 0;
        }
        tm_Wait.set_interval(hurried_ ? 1 : Int16_mul(line.number, 1000));
        tm_Wait.set_enabled(true);
        return 1;
    case Op::Sound_sync:
    case Op::Sound_async:
        if (!timeless && Game_state.Sound_use == 1)
            Sound_play(line.text, text, line.op == Op::Sound_sync);
        return 0;
    case Op::Back:
        if (timeless)
            timeless->Back_show(line.number, here());
        else
            report_line(stage.Back_show(line.number), text);
        return 0;
    case Op::Event:
        if (timeless)
            timeless->Event_show(line.number, here());
        else
            report_line(stage.Event_show(line.number), text);
        return 0;
    case Op::Chara:
        if (timeless) {
            timeless->Chara_put(line.column, line.number);
            return 0;
        }
        stage.Chara_put(line.column, line.number);
        services_.clock.process_events();
        return 0;
    case Op::Message_wait:
        Q_EMIT Message_begins(file1_.line_number(), line.message, true);
        if (timeless) {
            timeless->Box_clear();
            Q_EMIT Box_cleared();
            return 0;
        }
        if (!message.Message_show(line.message) || closed_)
            return 1;
        message.lbl_Next->show();
        Key_preview = true;
        Q_EMIT Message_shown();
        if (Game_state.Message_type == 1) {
            tm_Auto.set_enabled(true);
            Speech_hold(tm_Auto, this); // its delay runs once the message has been spoken
        }
        return 1;
    case Op::Message:
        Q_EMIT Message_begins(file1_.line_number(), line.message, false);
        if (timeless)
            timeless->Message_draw(line.message);
        else
            message.Message_show(line.message);
        return 0;
    case Op::Clear:
        if (timeless) {
            timeless->Clear();
            Q_EMIT Box_cleared();
            return 0;
        }
        stage.main->set_back_color(Qt::black);
        stage.main->clear();
        stage.main->refresh();
        message.clear();
        Q_EMIT Box_cleared();
        services_.clock.process_events();
        return 0;
    case Op::Chara_list:
        report_line(line.problem, text);
        if (timeless) {
            timeless->Chara_load(line.ids, here());
            return 0;
        }
        for (const QString& problem : stage.Chara_load(line.ids))
            report_line(problem, text);
        return 0;
    case Op::Name_entry:
        if (!timeless) // the name is the place's
            Name_entry();
        return 0;
    case Op::Title_show: {
        const QString title = Chapter_title();
        if (timeless) {
            timeless->Title_show(title);
            Q_EMIT Title_shown(title);
            return 0;
        }
        lbl_Chapter->setText(title);
        lbl_Chapter->show();
        Q_EMIT Title_shown(lbl_Chapter->text());
        Speech_say(lbl_Chapter->text());
        services_.clock.process_events();
        return 0;
    }
    case Op::Title_hide:
        if (timeless)
            timeless->Title_hide();
        else
            lbl_Chapter->hide();
        return 0;
    }
    return 0;
}

void Form1::Sound_play(const QString& name, const QString& text, bool wait)
{
    QString problem;
    const std::optional<int> length = Sound_play_file(services_.sound, name, &problem);
    if (!length) {
        report_line(problem, text);
        return;
    }
    // The reader waits for the sound (a skip does not: the sound plays on); the window still
    // repaints and closes, and what the reader types meanwhile is handled once it has ended.
    if (wait && !hurried_)
        services_.clock.pause_until(services_.clock.now() + *length, PauseInput::Defer);
}

void Form1::Name_entry()
{
    const Held held(*this);
    Form3 entry(this);
    entry.Label4->setText(Program_text(Form3::Prompt_text()));
    entry.Text1->setText(Program_text(Default_name));
    // 6500 and 1600 twips from the window's outer corner: over the message area; in the middle
    // of the screen when the window fills it.
    if (fullscreen.active())
        Window_center(&entry);
    else
        entry.move(frameGeometry().topLeft() + QPoint(107, 433));
    entry.exec();
}

void Form1::Options_show()
{
    if (options_open_)
        return; // one at a time: a second would store its older choice over the first's
    options_open_ = true;
    {
        const Held held(*this);
        Form2 options(services_.clock, this);
        options.exec();
    }
    options_open_ = false;
    // The delay chosen holds from now on, also after the dialog that ends the prologue.
    tm_Auto.set_interval(Int16_mul(Game_state.Message_timer, 1000));
}

void Form1::Stage_click()
{
    if (closed_ || options_open_)
        return;
    const bool was_enabled = tm_Auto.enabled();
    tm_Auto.set_enabled(false);
    Options_show();
    if (closed_)
        return;
    if (Game_state.Message_type == 1 && (was_enabled || !message.lbl_Next->isHidden()))
        tm_Auto.set_enabled(true);
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    // Only a waiting message turns key preview on; every other key is discarded, Escape
    // included, so the window never closes by a key. F11 is the window's own. Enter is Enter
    // whatever the modifiers, as the game reads it: Alt+Enter advances too.
    event->accept();
    if (event->key() == Qt::Key_F11) {
        if (!event->isAutoRepeat())
            fullscreen.toggle();
        return;
    }
    if (event->key() == Qt::Key_F12) {
        if (!event->isAutoRepeat())
            Screenshot_take();
        return;
    }
    if (!Key_preview || !!message.lbl_Next->isHidden())
        return;
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        Advance();
}

void Form1::Screenshot_take()
{
    // What the reader sees, at the scale it is drawn: the note of an earlier one left out.
    screenshot_note->hide();
    const QImage image = content->grab().toImage();
    QString problem;
    const std::optional<QString> path = Screenshot_save(image, &problem);
    if (!path) {
        static bool said = false; // a folder that fails once fails again: said once
        if (!said)
            Report(problem);
        said = true;
        return;
    }
    screenshot_note->setText(Tr("Saved: ") + *path);
    screenshot_note->adjustSize();
    screenshot_note->show();
    screenshot_note->raise();
    note_timer_.set_interval(3000);
    note_timer_.set_enabled(true);
}

void Form1::Menu_entries_add(QMenu* menu)
{
    const auto add_at = [&](MenuPlace place) {
        for (const Joined& joined : joined_)
            if (joined.place == place && joined.owner)
                joined.add(menu);
    };
    add_at(MenuPlace::Screen);
    connect(menu->addAction(Tr("Screenshot") + QStringLiteral("\tF12")), &QAction::triggered, this,
        &Form1::Screenshot_take);
    add_at(MenuPlace::Reading);
}

void Form1::closeEvent(QCloseEvent* event)
{
    closed_ = true;
    Q_EMIT Window_closing();
    file1_.close();
    tm_Start.set_enabled(false);
    tm_Next.set_enabled(false);
    tm_Wait.set_enabled(false);
    tm_Auto.set_enabled(false);
    services_.sound.stop();
    services_.clock.interrupt();
    QDialog::closeEvent(event);
}
