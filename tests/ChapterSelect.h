// SPDX-License-Identifier: MIT
// The chapter select as the reader sees it.
#pragma once

#include "screens/Form4.h"

#include <QPushButton>
#include <QStringList>

// The captions of the buttons that show, in order.
inline QStringList shown_captions(const Form4& form)
{
    QStringList captions;
    for (const QPushButton* b : form.Command1) {
        if (!b->isHidden())
            captions << b->text();
    }
    return captions;
}
