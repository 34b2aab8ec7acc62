// SPDX-License-Identifier: MIT
// What a game window shows and keeps at a message, taken whole to compare two ways of getting
// there: reading, resuming, rolling back.
#pragma once

#include "GameWindow.h"

#include "player/Form1.h"
#include "state/Module1.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Surface.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QTest>

#include <array>

// What the reader sees, and the record the window keeps.
struct Seen {
    QImage stage, text;
    QString name;
    bool marker, speaker, title;
    QPoint speaker_at;
    QString title_text;
    std::array<std::int16_t, Chara_tbl_size> tbl;
    std::int16_t cnt;
    QString chara_nm;
    std::int16_t chapter, replay;
    // What the stage keeps for the lines to come: its buffers and the pictures they were loaded
    // with, the overlay flag and the stage color.
    QList<QImage> buffers;
    std::int16_t overlay;
    QColor back_color;

    explicit Seen(GameWindow& g)
        : stage(g.form.stage.main->buffer().image)
        , text(g.form.message.msg1->buffer().image)
        , name(g.name())
        , marker(g.waiting())
        , speaker(!g.form.message.huki->isHidden())
        , title(!g.form.lbl_Chapter->isHidden())
        , speaker_at(g.form.message.huki->pos())
        , title_text(g.form.lbl_Chapter->text())
        , tbl(Game_state.Chara_tbl)
        , cnt(Game_state.Chara_cnt)
        , chara_nm(Game_state.Chara_nm)
        , chapter(Game_state.Chapter_no)
        , replay(Game_state.Replay_flag)
        , overlay(g.form.stage.Event_overlay)
        , back_color(g.form.stage.main->back_color())
    {
        const Stage& s = g.form.stage;
        const auto kept = [this](const QImage& image) {
            buffers << (image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32));
        };
        kept(s.back.image);
        kept(s.view.image);
        kept(s.view_picture.image);
        for (std::size_t i = 0; i < Stage::Chara_holders; ++i) {
            kept(s.chara[i].image);
            kept(s.chara_picture[i].image);
        }
    }
};

// The stage, its buffers and the message area of `resumed` are those of `read`.
inline void compare_shown(const Seen& resumed, const Seen& read)
{
    QVERIFY(resumed.stage == read.stage);
    QVERIFY(resumed.text == read.text);
    QCOMPARE(resumed.name, read.name);
    QCOMPARE(resumed.marker, true);
    QCOMPARE(resumed.speaker, read.speaker);
    QCOMPARE(resumed.speaker_at, read.speaker_at);
    QCOMPARE(resumed.title, read.title);
    QCOMPARE(resumed.title_text, read.title_text);
    QCOMPARE(resumed.cnt, read.cnt);
    QCOMPARE(resumed.overlay, read.overlay);
    QCOMPARE(resumed.back_color, read.back_color);
    QCOMPARE(resumed.buffers.size(), read.buffers.size());
    for (qsizetype i = 0; i < read.buffers.size(); ++i)
        QVERIFY2(resumed.buffers[i] == read.buffers[i], qPrintable(QString::number(i)));
}
