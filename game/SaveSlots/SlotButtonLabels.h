#pragma once

#include <string>

namespace engine::ui {
class Button;
}

/// How a slot button of the save and load panels shows a slot summary: a plain-text label
/// shows it only up to the time marker "K" (the machine-readable stamp stays hidden), a rich
/// label shows it whole.
class SlotButtonLabels {
public:
    /// `summary` cut just before its first "K" (all of it when it has none), trailing white
    /// space removed.
    static std::string plainText(const std::string& summary);
    /// Sets the first plain label and the first rich label found on `button`'s object or its
    /// active children, each by its own rule; a kind that is not there is skipped.
    static void show(const engine::ui::Button& button, const std::string& summary);
};
