#pragma once

#include <QAbstractButton>

namespace mirvo {

// A day (or a year) in the date picker: a 40-unit circle, filled when selected, ringed for
// today.
class DayButton : public QAbstractButton {
    Q_OBJECT

public:
    DayButton(const QString &text, const QString &accessibleName, bool isToday, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_today;
};

} // namespace mirvo
