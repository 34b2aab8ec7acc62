// SPDX-License-Identifier: MIT
#include "screens/Form3.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds the name dialog from three children that Qt deletes with it; OK accepts whatever Text1
// holds, even nothing.
Form3::Form3(QWidget* parent)
    : QDialog(parent), Label4(new QLabel(this)), Text1(new QLineEdit(this)),
      Command2(new QPushButton(QStringLiteral("OK"), this))
{
    setFixedSize(419, 49);
    connect(Command2, &QPushButton::clicked, this, &QDialog::accept);
}
