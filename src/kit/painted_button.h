#pragma once

#include "look/theme.h"

#include <QString>

#include <optional>

class QAbstractButton;

namespace mirvo {

// What a painted button sets up besides its own look.
struct PaintedButtonSetup {
    QString text{};
    bool checkable = false;
    std::optional<TextStyle> textStyle{};
};

// The set-up that every custom-painted button of the kit shares: a pointing hand, focus by
// Tab as well as by click, hover events so that its state layer follows the pointer, and Enter
// pressing it as Space does.
void setUpPaintedButton(QAbstractButton &button, const PaintedButtonSetup &setup = {});

} // namespace mirvo
