// SPDX-License-Identifier: MIT
// The clock every timer and pause goes through: the manual one fires in order, and both
// clocks end nested pauses alike when they are interrupted.

#include "Testing.h"

#include "toolkit/Clock.h"

#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>

class TestClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void manual_clock_fires_timers_in_order();
    void interrupt_ends_nested_pauses_data();
    void interrupt_ends_nested_pauses();
};

void TestClock::manual_clock_fires_timers_in_order()
{
    ManualClock clock;
    QStringList fired;
    ClockTimer a(clock, [&] { fired << QStringLiteral("a"); });
    ClockTimer b(clock, [&] { fired << QStringLiteral("b"); });
    ClockTimer never(clock, [&] { fired << QStringLiteral("never"); });
    a.set_interval(300);
    b.set_interval(100);
    a.set_enabled(true);
    b.set_enabled(true);
    never.set_enabled(true); // interval 0: enabled, never fires
    clock.advance(99);
    QVERIFY(fired.isEmpty());
    clock.advance(250);
    QCOMPARE(fired, (QStringList{"b", "a"}));
    QVERIFY(!a.enabled() && !b.enabled()); // each fires once per enabling
    a.set_enabled(true);
    clock.advance(200);
    a.set_interval(300); // a new interval restarts the count
    clock.advance(200);
    QCOMPARE(fired.size(), 2);
    clock.advance(100);
    QCOMPARE(fired.size(), 3);
    QVERIFY(clock.pause_until(clock.now() + 50));
    QCOMPARE(clock.paused_total, 50);
}

void TestClock::interrupt_ends_nested_pauses_data()
{
    QTest::addColumn<bool>("real");
    QTest::addColumn<QString>("when"); // "inner", "outer", "outside" a pause, or "never"
    QTest::addColumn<QString>("whose"); // "all", "inner's" or "outer's" pauses
    QTest::addColumn<bool>("inner_went_on");
    QTest::addColumn<bool>("outer_went_on");
    struct Case {
        const char* name;
        const char* when;
        const char* whose;
        bool inner_went_on, outer_went_on;
    };
    const Case cases[] = {
        {"a game window that closes in a nested pause ends both", "inner", "all", false, false},
        {"it ends the outer pause also before the inner one begins", "outer", "all", true, false},
        {"a dialog that closes ends its own pause only", "inner", "inner's", false, true},
        {"an outer pause's owner leaves the inner one running", "inner", "outer's", true, false},
        {"an interrupt outside any pause ends no later one", "outside", "all", true, true},
        {"no interrupt", "never", "all", true, true},
    };
    // The two clocks give the same answers: what the player's tests see is what it does.
    for (const bool real : {false, true}) {
        for (const Case& c : cases) {
            QTest::newRow(
                ((real ? "real clock: " : "manual clock: ") + QByteArray(c.name)).constData())
                << real << QString::fromLatin1(c.when) << QString::fromLatin1(c.whose)
                << c.inner_went_on << c.outer_went_on;
        }
    }
}

void TestClock::interrupt_ends_nested_pauses()
{
    QFETCH(bool, real);
    QFETCH(QString, when);
    QFETCH(QString, whose);
    QFETCH(bool, inner_went_on);
    QFETCH(bool, outer_went_on);
    std::unique_ptr<Clock> clock;
    if (real)
        clock = std::make_unique<RealClock>();
    else
        clock = std::make_unique<ManualClock>();
    QObject outer_owner, inner_owner;
    const QObject* owner = whose == QLatin1String("inner's") ? &inner_owner
        : whose == QLatin1String("outer's")                  ? &outer_owner
                                                             : nullptr;
    const auto interrupt_if = [&](const char* now) {
        if (when == QLatin1String(now))
            clock->interrupt(owner);
    };
    // Handled inside the outer pause, as a click that opens a dialog would be.
    std::optional<bool> inner;
    QMetaObject::invokeMethod(
        &outer_owner,
        [&] {
            interrupt_if("outer");
            QMetaObject::invokeMethod(
                &inner_owner, [&] { interrupt_if("inner"); }, Qt::QueuedConnection);
            inner = clock->pause_until(clock->now() + 20, PauseInput::Handle, &inner_owner);
        },
        Qt::QueuedConnection);
    interrupt_if("outside");
    const bool outer = clock->pause_until(clock->now() + 300, PauseInput::Handle, &outer_owner);
    QVERIFY(inner.has_value());
    QCOMPARE(*inner, inner_went_on);
    QCOMPARE(outer, outer_went_on);
}

QTEST_MAIN(TestClock)
#include "test_clock.moc"
