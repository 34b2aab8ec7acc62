// SPDX-License-Identifier: MIT
#include "toolkit/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <limits>

// Timers and pauses share one notion of time, either real (RealClock, over Qt's event loop) or
// moved by hand (ManualClock). A ClockTimer works out its deadline and gives itself to its clock,
// which calls fire once that deadline is reached. A pause lives on the stack of pause_until and is
// listed in pauses_ while it runs, so that interrupt can mark it ended from inside a handler. The
// clock must outlive its timers, as their destructor calls it.
ClockTimer::ClockTimer(Clock& clock, std::function<void()> handler)
    : clock_(clock)
    , handler_(std::move(handler))
{
}

ClockTimer::~ClockTimer()
{
    clock_.timer_destroyed(*this);
}

void ClockTimer::set_interval(int ms)
{
    interval_ = ms;
    if (enabled_)
        arm();
}

void ClockTimer::set_enabled(bool on)
{
    if (on == enabled_) {
        if (on)
            arm(); // enabling again restarts the full interval
        return;
    }
    enabled_ = on;
    if (on)
        arm();
    else
        clock_.timer_disarmed(*this);
}

// Disarms first, so a timer is never armed twice. With an interval of 3000 at time 500 the
// deadline is 3500.
void ClockTimer::arm()
{
    clock_.timer_disarmed(*this);
    if (interval_ <= 0)
        return; // enabled but never fires
    // Under a hold the full interval becomes the rest, which the last resume starts counting.
    if (holds_ > 0) {
        rest_ = interval_;
        return;
    }
    deadline_ = clock_.now() + interval_;
    clock_.timer_armed(*this);
}

// Holds nest, and only the first records the rest. A deadline of 3000 held at 1200 leaves 1800;
// resumed at 5000, it becomes 6800.
void ClockTimer::hold()
{
    if (holds_++ > 0)
        return;
    rest_ = std::max<qint64>(0, deadline_ - clock_.now());
    clock_.timer_disarmed(*this);
}

void ClockTimer::resume()
{
    if (holds_ == 0 || --holds_ > 0)
        return;
    if (!enabled_ || interval_ <= 0)
        return;
    deadline_ = clock_.now() + rest_;
    clock_.timer_armed(*this);
}

// Disabled before the handler runs, so a handler that enables the timer again gets a fresh full
// interval.
void ClockTimer::fire()
{
    // Every handler disables its own timer first; doing it here keeps them from forgetting.
    enabled_ = false;
    clock_.timer_disarmed(*this);
    if (handler_)
        handler_();
}

// ---- Clock ----------------------------------------------------------------------------------

bool Clock::pause_until(qint64 deadline, PauseInput input, const QObject* owner)
{
    Pause pause{owner};
    pauses_.push_back(&pause);
    pause_run(deadline, input, pause);
    pauses_.erase(std::find(pauses_.begin(), pauses_.end(), &pause));
    return !pause.ended;
}

void Clock::interrupt(const QObject* owner)
{
    // A null owner ends every running pause. Ended pauses stay listed until their own pause_until
    // removes them.
    for (Pause* pause : pauses_) {
        if (owner && pause->owner != owner)
            continue;
        pause->ended = true;
        pause_ended(*pause);
    }
}

// ---- RealClock ------------------------------------------------------------------------------

struct RealClock::Impl {
    QElapsedTimer elapsed;
};

RealClock::RealClock()
    : impl_(std::make_unique<Impl>())
{
    impl_->elapsed.start();
}

RealClock::~RealClock() = default;

qint64 RealClock::now() const
{
    return impl_->elapsed.elapsed();
}

void RealClock::pause_run(qint64 deadline, PauseInput input, Pause& pause)
{
    const auto flags
        = input == PauseInput::Defer ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
    const qint64 left = deadline - now();
    // A deadline already past still gives waiting events one round.
    if (left <= 0) {
        QCoreApplication::processEvents(flags);
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // QTimer counts in int milliseconds, so the wait is capped at about 12 days.
    timer.start(int(std::min<qint64>(left, 1 << 30)));
    pause.native = &loop;
    loop.exec(flags);
    // The loop dies with this call, so the pointer must not outlast it.
    pause.native = nullptr;
}

void RealClock::pause_ended(Pause& pause)
{
    // A loop that an inner pause's loop runs inside leaves once that one has returned.
    if (auto* loop = static_cast<QEventLoop*>(pause.native))
        loop->quit();
}

void RealClock::timer_armed(ClockTimer& timer)
{
    auto* qt = static_cast<QTimer*>(timer.native_);
    if (!qt) {
        qt = new QTimer;
        qt->setSingleShot(true);
        qt->setTimerType(Qt::PreciseTimer);
        // The lambda holds a reference to the timer, which is why timer_destroyed deletes the
        // QTimer.
        QObject::connect(qt, &QTimer::timeout, [&timer] { Clock::fire(timer); });
        timer.native_ = qt;
    }
    qt->start(int(std::max<qint64>(0, timer.deadline_ - now())));
}

void RealClock::timer_disarmed(ClockTimer& timer)
{
    if (auto* qt = static_cast<QTimer*>(timer.native_))
        qt->stop();
}

void RealClock::timer_destroyed(ClockTimer& timer)
{
    delete static_cast<QTimer*>(timer.native_);
    timer.native_ = nullptr;
}

// ---- ManualClock ----------------------------------------------------------------------------

void ManualClock::pause_run(qint64 deadline, PauseInput input, Pause& pause)
{
    // The whole wait is counted and passed, even when a timer on the way ends the pause.
    if (deadline > now_) {
        paused_total += deadline - now_;
        move_to(deadline);
    }
    if (pause.ended)
        return; // a timer on the way interrupted it
    QCoreApplication::processEvents(
        input == PauseInput::Defer ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    if (on_pause)
        on_pause(input);
}

void ManualClock::advance(qint64 ms)
{
    move_to(now_ + ms);
}

bool ManualClock::run_next_timer()
{
    ClockTimer* next = next_due(std::numeric_limits<qint64>::max());
    if (!next)
        return false;
    // A deadline already behind now_ must not turn time back.
    now_ = std::max(now_, next->deadline_);
    Clock::fire(*next);
    return true;
}

// Time stops at the last timer fired, not at the limit: from 100 with a limit of 500 and one timer
// due at 250, now_ ends at 250, where advance(500) would reach 600.
void ManualClock::run_timers(qint64 limit_ms)
{
    const qint64 end = now_ + limit_ms;
    while (ClockTimer* next = next_due(end)) {
        now_ = std::max(now_, next->deadline_);
        Clock::fire(*next);
    }
}

void ManualClock::move_to(qint64 t)
{
    // Asked afresh each round, since a handler may arm or disarm timers.
    while (ClockTimer* next = next_due(t)) {
        now_ = std::max(now_, next->deadline_);
        Clock::fire(*next);
    }
    now_ = std::max(now_, t);
}

ClockTimer* ManualClock::next_due(qint64 until) const
{
    ClockTimer* best = nullptr;
    // The strict comparison lets the timer armed first win among equal deadlines.
    for (ClockTimer* t : armed_)
        if (t->deadline_ <= until && (!best || t->deadline_ < best->deadline_))
            best = t;
    return best;
}

void ManualClock::timer_armed(ClockTimer& timer)
{
    armed_.push_back(&timer);
}

void ManualClock::timer_disarmed(ClockTimer& timer)
{
    armed_.erase(std::remove(armed_.begin(), armed_.end(), &timer), armed_.end());
}
