// SPDX-License-Identifier: MIT
#include "screens/Form5.h"

#include "desktop/WindowPlace.h"
#include "player/TextLayout.h"
#include "player/Translation.h"
#include "toolkit/Art.h"
#include "toolkit/Controls.h"
#include "toolkit/DialogFrame.h"
#include "toolkit/FocusMark.h"
#include "toolkit/Fonts.h"
#include "voice/Speech.h"

#include <QPainter>
#include <QPushButton>

namespace {

// A fixed page about the hero under the name the story gives him; the reader may have named
// him otherwise, which the first line allows for.
const char* const Profile[20] = {
    "名前：ラドヴィーク（旅先では、別の名を名のることも）",
    "年齢：二十三歳（本人も、ときどき数えなおす）",
    "生まれ：北の港町。灯台守の家の三男坊",
    "仕事：旅の語り部。町から町へ、古い話を集めて歩く",
    "",
    "背中の袋には、書きかけの本が一冊とペンとインク。",
    "泊まる先々で土地の昔話を聞き、月あかりの窓べで",
    "書きとめるのが日課。集めた話は、もうすぐ百になる。",
    "",
    "森の村では、ミナとトワの家に世話になり、",
    "秋の嵐でなくした鐘の木槌を、ミナといっしょに探した。",
    "見つけたのはユキだったが、本人はそのことを",
    "少しだけ自慢にしている。",
    "",
    "好きなもの：温かいスープ、古い地図、夕方の鐘の音",
    "苦手なもの：夜の森（すぐ迷う）、早起き",
    "宝物：ミナが彫った木彫りの鈴と、コハルの花のしおり",
    "",
    "「鐘の音が聞こえる季節に、また来るから」",
    "　　―― 丘の上で、ミナたちに",
};

// Shows a fixed page of text over a picture, reads it aloud when it appears, and closes by its
// button. The places and fonts here serve both the constructor and Text_places, so the sizes
// reported are those of the labels on the page. The constructor passes the texts through
// Program_text, and showEvent speaks what the labels hold, so the voice follows the translation.
constexpr QRect Line_place{24, 80, 352, 12}; // the first; each next one 16 px lower
// The last of the 20 lines starts at 80 + 16 * 19 = 384 and ends at 396, above the signature at
// 408.
constexpr int Line_step = 16;
constexpr QRect Signature_place{232, 408, 144, 12};
constexpr QRect Close_place{136, 472, 129, 25};
const QString Signature = QStringLiteral("―― 旅の手帖より");

QFont page_font()
{
    return Font_make(Font_pgothic, 9);
}

QFont close_font()
{
    return Font_make(Font_pgothic, 12, true);
}

} // namespace

Form5::Form5(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Command1(new QPushButton(Program_text(QStringLiteral("CLOSE")), this))
    , back_(Art_pixmap(QStringLiteral("profile_back.gif")))
{
    setFixedSize(400, 500);
    const LabelLook look{.font = page_font(), .text = Qt::white};
    for (int i = 0; i < 20; ++i) {
        Label1[i] = new QLabel(Program_text(QString::fromUtf8(Profile[i])), this);
        Label_place(Label1[i], Line_place.translated(0, Line_step * i), look);
        // Without this QLabel guesses the format, and a text that looks like markup would be shown
        // as rich text.
        Label1[i]->setTextFormat(Qt::PlainText);
    }
    // Element 20 stays null from the array's initializer, so a loop over Label1 must test each
    // pointer.
    Label1[21] = new QLabel(Program_text(Signature), this);
    Label_place(Label1[21], Signature_place,
        {.font = look.font, .text = Qt::white, .align = Qt::AlignRight | Qt::AlignTop});

    Command1->setGeometry(Close_place);
    Command1->setFont(close_font());
    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);

    new DialogFrame(this);
    new FocusMark(this);
    new WindowPlace(this, QStringLiteral("Form5"));
}

void Form5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QStringList page;
    // Skips the null element and the blank lines; the signature comes last, as in the array.
    for (const QLabel* line : Label1)
        if (line && !line->text().isEmpty())
            page << line->text();
    // Spoken as one text, a line of the page to a line.
    Speech_say(page.join(QLatin1Char('\n')));
}

void Form5::Command1_Click()
{
    // Goes round the empty reject below, which would leave the window open.
    accept();
}

void Form5::reject()
{
}

void Form5::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, back_);
}

// Gives the source texts, not their translations. The 4 blank lines of Profile are left out, so 16
// lines, the signature and the button make 18 places.
std::vector<TextPlace> Form5::Text_places()
{
    const QString context = QStringLiteral("profile");
    std::vector<TextPlace> places;
    for (const char* line : Profile)
        if (*line)
            places.push_back({context, QString::fromUtf8(line), QStringLiteral("a profile line"),
                page_font(), Line_place.width(), Line_place.height()});
    places.push_back({context, Signature, QStringLiteral("the profile's signature"), page_font(),
        Signature_place.width(), Signature_place.height()});
    places.push_back({context, QStringLiteral("CLOSE"), QStringLiteral("the profile's button"),
        close_font(), Close_place.width(), Close_place.height()});
    return places;
}
