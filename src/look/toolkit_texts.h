#pragma once

#include <QTranslator>

namespace mirvo {

// Greek texts for the few standard controls of the toolkit that the program shows with their
// own words (the edit menu of text fields and labels, the scroll bar menu). Qt ships no Greek
// translation of them, so they are given here.
class GreekToolkitTexts : public QTranslator {
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
};

} // namespace mirvo
