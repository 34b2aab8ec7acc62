// SPDX-License-Identifier: MIT
#include "player/Translatable.h"

#include "player/GameData.h"
#include "state/Module1.h"

// Builds the keys that translations are stored and looked up under, and lists the window texts
// that can be translated. A message is keyed by its speaker and its joined lines, a name by a
// context set apart for names, and a window text by the dialog it belongs to. The keys are plain
// values made anew from the arguments. The list of window texts is built on the first call and
// shared from then on.
TranslationKey Message_key(const MessageArg& message)
{
    // The line breaks are part of the id: lines "A" and "B" give "A\nB", so the same words broken
    // elsewhere are another entry. An empty name clears has_context, which keeps narration apart
    // from the same words said by a speaker.
    return {message.name, !message.name.isEmpty(), message.lines.join(QLatin1Char('\n'))};
}

std::optional<TranslationKey> Speaker_key(const QString& name)
{
    // Only the placeholder standing alone is refused; a name that holds it among other characters
    // still gets a key.
    if (name.isEmpty() || name == QString(QChar(Name_placeholder)))
        return std::nullopt;
    return TranslationKey{QStringLiteral("speaker"), true, name};
}

QString Translation_file(int chapter)
{
    // Two digits is the least width, not the most: 2 gives "n02.po" and 12 gives "n12.po".
    return QStringLiteral("n%1.po").arg(chapter, 2, 10, QLatin1Char('0'));
}

// A const at namespace scope is private to its file by default; the extern declaration in the
// header is what lets other files link to this one.
const QString Program_translation_file = QStringLiteral("program.po");

const std::vector<ProgramText>& Program_texts()
{
    // The windows keep their texts where they build them; tests/test_translatable.cpp checks
    // that this list still names each one they show.
    static const std::vector<ProgramText> texts = [] {
        std::vector<ProgramText> t;
        // The context is read as Latin-1 and the note as UTF-8, so a note may hold characters such
        // as "＠" but a context must stay plain ASCII.
        const auto add = [&](const char* context, const QString& id, const char* note) {
            t.push_back({QLatin1String(context), id, QString::fromUtf8(note)});
        };
        for (const char* caption : {"Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4", "Epilogue"})
            add("chapter select", QLatin1String(caption),
                "a button of the chapter select, 285 px wide");
        add("chapter select", QStringLiteral("BACK"),
            "the chapter select's button back to the title");
        add("name entry", QStringLiteral("彼の名前を入力してください"),
            "the name entry's prompt, one line above the name");
        add("name entry", Default_name,
            "the hero's name the name entry offers; it stands for \"＠\" in the messages");
        const char* option = "a choice of the options dialog, about 57 px wide";
        add("options", QStringLiteral("表示スピード"), "a heading of the options dialog");
        add("options", QStringLiteral("最速"), option);
        add("options", QStringLiteral("速い"), option);
        add("options", QStringLiteral("普通"), option);
        add("options", QStringLiteral("遅い"), option);
        add("options", QStringLiteral("表示モード"), "a heading of the options dialog");
        add("options", QStringLiteral("マニュアル"),
            "a choice of the options dialog, about 113 px wide");
        add("options", QStringLiteral("オート"), option);
        add("options", QStringLiteral("サウンド"), "a heading of the options dialog");
        add("options", QStringLiteral("ON"), option);
        add("options", QStringLiteral("OFF"), option);
        add("options", QStringLiteral("OK"), "the options dialog's button");
        add("options", QStringLiteral("メッセージはこのように表示されます"),
            "the options dialog's preview, typed at the chosen speed");
        const char* help = "the options dialog's explanation of the choice pointed at";
        add("options", QStringLiteral("メッセージを一度に全部表示します"), help);
        add("options", QStringLiteral("指定秒数が経過すると次のメッセージを表示します"), help);
        // The break is "\n" even where the window has CR LF: Program_text turns CR LF into "\n"
        // before it searches, so an id written with CR LF would not be found.
        add("options",
            QStringLiteral(
                "エンターまたはスペースキーの押下\n"
                "もしくはメッセージ右下に表示される▼をクリックして次のメッセージを表示します"),
            help);
        add("options", QStringLiteral("効果音を再生しません"), help);
        add("options", QStringLiteral("効果音を再生します"), help);
        const char* line = "a line of the profile, 352 px wide in a 12 px proportional font";
        // Each line is an entry of its own and is matched whole, so the wide spaces that open the
        // last one belong to its id.
        for (const char* text : {
                 "名前：ラドヴィーク（旅先では、別の名を名のることも）",
                 "年齢：二十三歳（本人も、ときどき数えなおす）",
                 "生まれ：北の港町。灯台守の家の三男坊",
                 "仕事：旅の語り部。町から町へ、古い話を集めて歩く",
                 "背中の袋には、書きかけの本が一冊とペンとインク。",
                 "泊まる先々で土地の昔話を聞き、月あかりの窓べで",
                 "書きとめるのが日課。集めた話は、もうすぐ百になる。",
                 "森の村では、ミナとトワの家に世話になり、",
                 "秋の嵐でなくした鐘の木槌を、ミナといっしょに探した。",
                 "見つけたのはユキだったが、本人はそのことを",
                 "少しだけ自慢にしている。",
                 "好きなもの：温かいスープ、古い地図、夕方の鐘の音",
                 "苦手なもの：夜の森（すぐ迷う）、早起き",
                 "宝物：ミナが彫った木彫りの鈴と、コハルの花のしおり",
                 "「鐘の音が聞こえる季節に、また来るから」",
                 "　　―― 丘の上で、ミナたちに",
             })
            add("profile", QString::fromUtf8(text), line);
        add("profile", QStringLiteral("―― 旅の手帖より"), "the profile's signature, 144 px wide");
        add("profile", QStringLiteral("CLOSE"), "the profile's button");
        return t;
    }();
    return texts;
}
