// SPDX-License-Identifier: MIT
// The settings window made and shown, every page laid out, against a bare dialog of a dozen
// controls in the same run: what F1 costs the reader before the window is there.

#include "screens/SettingsWindow.h"
#include "toolkit/App.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// A store of its own: the window reads it, and the reader's must not be touched.
struct Store_apart {
    Store_apart() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    QTemporaryDir dir;
};

void BM_bare_dialog_open(benchmark::State& state)
{
    for (auto _ : state) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        for (int i = 0; i < 4; ++i) {
            layout->addWidget(new QLabel(QStringLiteral("a choice"), &dialog));
            layout->addWidget(new QCheckBox(QStringLiteral("on"), &dialog));
            auto* list = new QComboBox(&dialog);
            list->addItems({QStringLiteral("one"), QStringLiteral("two")});
            layout->addWidget(list);
        }
        dialog.show();
        dialog.grab(); // laid out and painted once
    }
}

void BM_settings_window_open(benchmark::State& state)
{
    const Store_apart store;
    for (auto _ : state) {
        SettingsWindow window(nullptr);
        window.show();
        window.grab();
    }
}

BENCHMARK(BM_bare_dialog_open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_settings_window_open)->Unit(benchmark::kMillisecond);

} // namespace
