#pragma once

#include <QAbstractButton>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

namespace mirvo {

// One segment of a SegmentedButton; checkable, so assistive technology reads its state.
class Segment : public QAbstractButton {
    Q_OBJECT

public:
    enum class Position { only, first, middle, last };

    Segment(const QString &text, const QString &iconName, QWidget *parent = nullptr);

    void setPosition(Position position);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    Position m_position = Position::only;
};

// A row of two to five mutually exclusive options sharing one outline, such as expense,
// income and transfer. It spans the width it is given, segments sharing it equally.
class SegmentedButton : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedButton(QWidget *parent = nullptr);

    // Returns the new segment's index. The first segment added starts selected.
    int addSegment(const QString &text, const QString &iconName = {});
    int currentIndex() const;
    void setCurrentIndex(int index);
    Segment *segment(int index) const;
    int count() const;

signals:
    void currentChanged(int index);

private:
    void updatePositions();

    QHBoxLayout *m_layout;
    QButtonGroup *m_group;
};

} // namespace mirvo
