#pragma once

#include "data/models.h"

#include <QWidget>

class QButtonGroup;
class QLabel;

namespace mirvo {

class ChoiceChip;

// The kind of an expense: the caption "Τύπος εξόδου", one chip for each kind a person chooses
// (unplanned, one-off, regular; subscription charges are the server's to book) and a hint
// that follows the kind. A press on the selected chip keeps it, so there is always a kind.
class ExpenseKindPicker : public QWidget {
    Q_OBJECT

public:
    explicit ExpenseKindPicker(ExpenseKind kind, QWidget *parent = nullptr);

    ExpenseKind kind() const { return m_kind; }
    void setKind(ExpenseKind kind);
    ChoiceChip *chip(ExpenseKind kind) const;
    QString hint() const;

    static QString hintFor(ExpenseKind kind);

private:
    ExpenseKind m_kind;
    QButtonGroup *m_chips;
    QLabel *m_hint;
};

} // namespace mirvo
