#pragma once

#include "text_field.h"

#include <QColor>
#include <QVariant>

class QMenu;

namespace mirvo {

// A drop-down in the look of the outlined text field: the label, the chosen item's text (and
// icon), an arrow at the end; a press, Space or Enter opens the list under the field. An
// index of -1 shows no selection (a held value that is not among the choices).
class DropdownField : public TextField {
    Q_OBJECT

public:
    struct Item {
        QString text;
        QVariant value;
        QString iconName; // optional
        QColor iconColor; // optional; the muted text colour when invalid
    };

    explicit DropdownField(const QString &label, QWidget *parent = nullptr);

    void setItems(const QList<Item> &items);
    const QList<Item> &items() const { return m_items; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // Selects the item holding value, or none when no item does.
    void setCurrentValue(const QVariant &value);
    QVariant currentValue() const;
    void openList();

signals:
    // The user picked an item (not emitted for setCurrentIndex).
    void activatedIndex(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Item> m_items;
    int m_current = -1;
};

} // namespace mirvo
