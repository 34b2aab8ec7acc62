// SPDX-License-Identifier: MIT
#include "player/Form3.h"

#include "player/TextLayout.h"
#include "player/Translation.h"
#include "state/Module1.h"
#include "toolkit/Controls.h"
#include "toolkit/Fonts.h"
#include "voice/Speech.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <tuple>

namespace {

constexpr QRect Prompt_place{0, 0, 217, 17};
constexpr QRect Name_place{208, 16, 145, 25};
const QString Prompt = QStringLiteral("彼の名前を入力してください");

QFont entry_font()
{
    return Font_make(Font_pgothic, 12);
}

// The name box. Enter in it confirms only once the reader has typed, edited or moved in it
// from the keyboard: a reader tapping Enter through the messages would otherwise name the hero
// with the tap that follows the entry's opening, the box unseen. Before that Enter does
// nothing here; OK always confirms.
class NameBox final : public QLineEdit {
public:
    NameBox(const QString& text, QWidget* parent)
        : QLineEdit(text, parent)
    {
        // Typing, an input method's commit, a paste or a cut from the mouse's menu.
        connect(this, &QLineEdit::textEdited, this, [this] { touched_ = true; });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !touched_) {
            event->accept();
            return;
        }
        // A key that moves the cursor or the selection counts; one that changes nothing (a
        // modifier alone, Ctrl+A over the name offered selected) does not.
        const auto before = where();
        QLineEdit::keyPressEvent(event);
        if (where() != before)
            touched_ = true;
    }

private:
    std::tuple<QString, int, int, int> where() const
    {
        return {text(), cursorPosition(), selectionStart(), selectionLength()};
    }

    bool touched_ = false;
};

bool blank(const QString& name)
{
    // A Japanese keyboard types U+3000 for its space bar, so it counts as a space here.
    return std::all_of(name.begin(), name.end(),
        [](QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); });
}

} // namespace

Form3::Form3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Label4(new QLabel(this))
    // Made with the name it offers: made empty, the box lays out an empty text, for which Qt
    // loads the desktop's own font (0.3 MB) though nothing is drawn with it.
    , Text1(new NameBox(Default_name, this))
    , Command2(new QPushButton(QStringLiteral("OK"), this))
{
    setFixedSize(419, 49);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    const QFont font = entry_font();
    Label_place(Label4, Prompt_place, {.font = font, .text = Qt::black});
    Label4->setTextFormat(Qt::PlainText);

    Text1->setGeometry(Name_place);
    Text1->setFont(font);
    QPalette text_pal = Text1->palette();
    text_pal.setColor(QPalette::Base, Qt::white);
    text_pal.setColor(QPalette::Text, Qt::black);
    Text1->setPalette(text_pal);

    Command2->setGeometry(368, 16, 41, 25);
    Command2->setFont(font);
    // No default button: Enter confirms only from the text box, only when pressed there (a
    // key held since the message before does not reach the box; desktop/KeyGate.h) and only
    // once the reader has done something in it (NameBox).
    Command2->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
    connect(Text1, &QLineEdit::returnPressed, this, &Form3::Command2_Click);
}

void Form3::Command2_Click()
{
    const QString typed = Text1->text();
    Game_state.Chara_nm = blank(typed) ? Program_text(Default_name) : typed;
    Name_write(Game_state.Chara_nm);
    accept();
}

void Form3::reject()
{
}

void Form3::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The default name is offered selected, so typing replaces it; Enter keeps it only once the
    // reader has typed or moved in the box (NameBox), OK at any time.
    Text1->setFocus();
    Text1->selectAll();
    Speech_say(Label4->text() + QStringLiteral("。") + Text1->text());
}

QString Form3::Prompt_text()
{
    return Prompt;
}

std::vector<TextPlace> Form3::Text_places()
{
    const QString context = QStringLiteral("name entry");
    return {{context, Prompt, QStringLiteral("the name entry's prompt"), entry_font(),
                Prompt_place.width(), Prompt_place.height()},
        // The box scrolls a longer name: one line of its width is what shows at once.
        {context, Default_name, QStringLiteral("the name box"), entry_font(), Name_place.width(),
            Name_place.height()}};
}
