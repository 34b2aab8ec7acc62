// SPDX-License-Identifier: MIT
#include "player/Opening.h"

#include "player/GameData.h"
#include "player/MessageWindow.h"
#include "player/Script.h"
#include "player/Stage.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Files.h"
#include "toolkit/Text.h"

#include <QEvent>
#include <QStringList>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <vector>

// Spares the reader a delay at a chapter's first screen by parsing its opening lines early and
// handing what they name to the stage and the message window. Opening_warm first collects picture
// names and messages, and only then warms them, pictures before glyphs. Opening_warm_after_paint
// puts that call off with a one-shot event filter, which queues it to the event loop at the
// widget's first paint. The filter holds plain references, so the stage and the message window
// must still exist when the queued call runs.
void Opening_warm(int n, Stage& stage, const MessageWindow& message)
{
    const Lookup found = File_lookup(QStringLiteral("dat"), QStringLiteral("n") + NN(n));
    if (!found.found())
        return;
    QString problem;
    std::optional<QByteArray> bytes = File_read(found.path, &problem, Opening_file_limit);
    if (!bytes)
        return;
    ChapterFile file;
    file.open_bytes(std::move(*bytes));
    QStringList pictures;
    std::vector<MessageArg> messages;
    for (int i = 0; i < Opening_lines && !file.at_end(); ++i) {
        const ScriptLine line = Line_parse(file.read_line());
        switch (line.op) {
        case Op::Back:
            // Zero or less names no background file, so nothing is gathered for it.
            if (line.number > 0)
                pictures << Back_file(line.number);
            break;
        case Op::Event:
            // The sign does not change the file: 5 and -5 both ask for event picture 5.
            if (line.number != 0)
                pictures << Event_file(std::abs(line.number));
            break;
        case Op::Chara_list:
            for (const std::int16_t id : line.ids)
                pictures << Chara_file(id);
            break;
        case Op::Message:
        case Op::Message_wait:
            // Gathered before the stop is tested below, so the waiting message that ends the loop
            // is warmed as well.
            messages.push_back(line.message);
            break;
        default:
            break;
        }
        // The reader's first stop: what comes after it has time enough.
        if (line.op == Op::Message_wait || line.op == Op::Name_entry || line.op == Op::Wait)
            break;
    }
    pictures.removeDuplicates();
    stage.Pictures_warm(pictures);
    for (const MessageArg& m : messages)
        message.glyphs_warm(m);
}

namespace {

// Waits for the first paint of the widget it watches, then warms in the next turn of the event
// loop, after the paint has reached the screen.
class AfterPaint final : public QObject {
public:
    AfterPaint(QWidget* shown, int n, Stage& stage, const MessageWindow& message)
        : QObject(shown)
        , n_(n)
        , stage_(stage)
        , message_(message)
    {
        shown->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !posted_) {
            posted_ = true;
            // Unhooked at once, and false is returned below, so this paint and later ones reach
            // the widget as usual.
            watched->removeEventFilter(this);
            // Owned by the widget: gone with it, the call is dropped.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    Opening_warm(n_, stage_, message_);
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    int n_;
    Stage& stage_;
    const MessageWindow& message_;
    bool posted_ = false;
};

} // namespace

void Opening_warm_after_paint(QWidget* shown, int n, Stage& stage, const MessageWindow& message)
{
    // No pointer is kept: `shown` is the parent, and the object deletes itself once it has warmed.
    new AfterPaint(shown, n, stage, message);
}
