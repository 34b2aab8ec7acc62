// SPDX-License-Identifier: MIT
#include "screens/Form2.h"

// Keeps a reference to the caller's clock, which must outlive the dialog.
Form2::Form2(Clock& clock, QWidget* parent) : QDialog(parent), clock_(clock)
{
    setFixedSize(300, 300);
}
