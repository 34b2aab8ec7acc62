// SPDX-License-Identifier: MIT
#include "comforts/FirstHint.h"

#include "comforts/ReadLines.h"
#include "player/Form1.h"
#include "toolkit/Controls.h"
#include "toolkit/Files.h"
#include "toolkit/Fonts.h"
#include "toolkit/Language.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>

QString First_hint_path()
{
    return QFileInfo(Read_lines_path()).path() + QStringLiteral("/first-hint-shown");
}

FirstHint::FirstHint(Form1& game)
    : note(new QLabel(game.content))
    , game_(game)
    , timer_(game.services().clock, [this] {
        timer_.set_enabled(false);
        note->hide();
    })
{
    Label_place(note, QRect(0, 0, 0, 0),
        {.font = Font_make(Font_pgothic, 12), .text = Qt::white, .back = QColor(40, 40, 40)});
    note->setMargin(6);
    // A click on it is a click on the stage under it.
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->hide();
    timer_.set_interval(Shown_ms);
    game.installEventFilter(this);
    // Nothing of the window's runs once it closes.
    connect(&game, &Form1::Window_closing, this, [this] {
        timer_.set_enabled(false);
        note->hide();
    });
}

bool FirstHint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &game_)
        return false;
    // The reader's first key or click has seen it; a screenshot (F12) leaves it out.
    const QEvent::Type type = event->type();
    if (note->isVisible()
        && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress
            || type == QEvent::Wheel)) {
        timer_.set_enabled(false);
        note->hide();
    }
    if (type != QEvent::Show || looked_)
        return false;
    looked_ = true;
    const QString path = First_hint_path();
    if (File_kind(path) != FileKind::None)
        return false;
    // Kept before it shows: a window closed at once has still told it. A folder that cannot
    // be written shows the hint again at the next start, which is all it costs, so it is not
    // reported.
    QString problem;
    QDir().mkpath(QFileInfo(path).path());
    File_write_atomic(path, QByteArrayLiteral("shown\n"), &problem);
    note->setText(Tr("Right click or F1: menu and settings"));
    note->adjustSize();
    const QRect stage = game_.stage.main->geometry();
    note->move(stage.center().x() - note->width() / 2, stage.top() + 12);
    note->show();
    note->raise();
    timer_.set_enabled(true);
    return false;
}
