// SPDX-License-Identifier: MIT
#include "Testing.h"

#include "comforts/ChapterHighest.h"
#include "comforts/ReaderFlags.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/Files.h"
#include "toolkit/Fonts.h"
#include "toolkit/Language.h"
#include "toolkit/Report.h"
#include "toolkit/SettingsGroup.h"
#include "toolkit/Store.h"
#include "toolkit/Text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>

std::optional<int> RecordingSound::play(const QByteArray& path, QString*)
{
    played.push_back(path);
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole path; "snd/a.wav" gives
    // "a.wav".
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    const auto it = lengths.find(name);
    return it == lengths.end() ? 500 : it->second;
}

// Holds only a reference to the record, which must outlive it. The record's listener is set and
// cleared with the speaker, so begin and end do nothing when none is alive.
class RecordingSpeaker final : public Speaker {
public:
    RecordingSpeaker(RecordingSpeech& record, SpeakerListener& listener)
        : record_(record)
    {
        record.listener = &listener;
    }
    ~RecordingSpeaker() override { record_.listener = nullptr; }
    void say(quint64 id, const QString& text) override
    {
        // Only the newest id is kept: begin and end report on the last text said, not on earlier
        // ones.
        record_.last_ = id;
        record_.said << text;
    }
    void stop() override { ++record_.stops; }
    void set_rate(int step) override { record_.rates << step; }
    void set_language(const QString& language) override { record_.languages << language; }
    void set_pitch(int step) override { record_.pitches << step; }
    void set_volume(int step) override { record_.volumes << step; }
    void set_voice(const QString& name) override { record_.voices << name; }
    void voices_find(const QString& language) override { record_.voices_asked << language; }

private:
    RecordingSpeech& record_;
};

Speech::Factory RecordingSpeech::factory()
{
    return [this](SpeakerListener& listener, QString* problem) -> std::unique_ptr<Speaker> {
        if (!available) {
            *problem = QStringLiteral("no speech service here");
            return nullptr;
        }
        ++made;
        auto speaker = std::make_unique<RecordingSpeaker>(*this, listener);
        // Queued, so the listener hears of it only after the factory has handed the speaker over.
        if (reachable)
            QMetaObject::invokeMethod(
                &context_,
                [this, made = made] {
                    // If speaker 2 replaces speaker 1 before the events run, the call posted for 1
                    // finds made at 2 and stays quiet, so 2 is announced once.
                    if (this->listener && this->made == made)
                        this->listener->speaker_ready();
                },
                Qt::QueuedConnection);
        return speaker;
    };
}

void RecordingSpeech::begin()
{
    if (listener)
        listener->speaker_started(last_);
}

void RecordingSpeech::end()
{
    if (listener)
        listener->speaker_ended(last_);
}

Sandbox::Sandbox()
{
    Toolkit_init();
    Chapter_highest_install();
    // Qt's standard paths on Linux follow these two variables.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
    App_folder_set(dir_.path());
    for (const char* sub : {"dat", "img", "snd"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    Report_set_listener([this](const QString& text) { reports << text; });
    Report_set_box([](const QString&) {});
    Store_reports_reset();
    Settings_reports_reset();
    // nemori's own texts in English, whatever the desktop of the machine running the tests.
    Language_desktop_set(Language::English);
    Game_state = GameState{};
    Game_reset();
}

Sandbox::~Sandbox()
{
    // Boxes stay silent between sandboxes too: a box would wait for a click nobody gives.
    Report_set_box([](const QString&) {});
    // The listener holds a pointer to this sandbox, so it must go before the sandbox does.
    Report_set_listener(nullptr);
    App_folder_set(QString());
}

QByteArray Cp932(const QString& text)
{
    // When the encoder gives no value, the whole text becomes a single "?".
    return Cp932_encode(text).value_or(QByteArray("?"));
}

QByteArray File_write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    QFile f(QFile::decodeName(path));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

QImage Image_filled(int w, int h, QRgb color, QImage::Format format)
{
    QImage image(w, h, format);
    image.fill(color);
    return image;
}

QByteArray Wav_bytes(int ms)
{
    // 100 ms gives 2205 frames, or 4410 bytes of samples. The product stays within an int up to
    // 97391 ms.
    const int frames = 22050 * ms / 1000;
    QByteArray out;
    const auto u32 = [&out](quint32 v) {
        // WAV numbers go low byte first: 22050 is 0x5622, written 22 56 00 00.
        for (int i = 0; i < 4; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    };
    const auto u16 = [&out](quint16 v) {
        out += char(v & 0xFF);
        out += char(v >> 8);
    };
    out += "RIFF";
    // The size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the data
    // header, then the samples. For 100 ms that is 4446.
    u32(36 + quint32(frames) * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(quint32(frames) * 2);
    out += QByteArray(frames * 2, '\0');
    return out;
}

void Sandbox::write_chapter(int n, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += Cp932(line) + "\r\n";
    write_file(QStringLiteral("dat/n") + NN(n), bytes);
}

void Sandbox::write_file(const QString& relative, const QByteArray& bytes)
{
    const QString path = dir_.path() + QLatin1Char('/') + relative;
    // Lets `relative` name a folder that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QString Sandbox::store_text() const
{
    QFile f(Store_path());
    // A store not yet written reads as empty text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

namespace {
// The handlers alive now, newest last: only the newest answers, so a test's own handler wins
// over the sandbox's catch-all, also while its answer runs the clock.
std::vector<ModalHandler*>& handlers()
{
    static std::vector<ModalHandler*> list;
    return list;
}
} // namespace

ModalHandler::ModalHandler(std::function<void(QDialog*)> answer, Then then)
    : answer_(std::move(answer))
    , then_(then)
{
    handlers().push_back(this);
    qApp->installEventFilter(this);
}

ModalHandler::~ModalHandler()
{
    qApp->removeEventFilter(this);
    // Removes by value, so handlers may end in any order; the newest one left answers again.
    std::erase(handlers(), this);
}

bool ModalHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && handlers().back() == this) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // Message boxes are passed over, neither recorded nor answered.
        if (dialog && dialog->isModal() && !qobject_cast<QMessageBox*>(dialog)) {
            seen << QString::fromLatin1(dialog->metaObject()->className());
            QPointer<QDialog> target(dialog);
            // Queued, because a dialog closed inside its own show event would go on to start its
            // loop with nothing left to end it.
            QMetaObject::invokeMethod(
                this,
                [this, target] {
                    if (!target)
                        return;
                    if (answer_)
                        answer_(target);
                    // The answer may have closed or deleted the dialog, so both are checked again.
                    if (target && target->isVisible() && then_ == Then::Close)
                        target->done(QDialog::Accepted);
                },
                Qt::QueuedConnection);
        }
    }
    return false;
}

void Sandbox::store_set(const QString& key, const QString& value)
{
    Store_write(key, value);
}
