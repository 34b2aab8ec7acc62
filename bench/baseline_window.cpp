// SPDX-License-Identifier: MIT
// The yardstick for start-up and memory: a bare Qt Widgets program showing one 300 x 300 window.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(300, 300);
    window.show();
    return app.exec();
}
