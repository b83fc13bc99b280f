#pragma once

#include "data/models.h"
#include "ui/elements/record_form.h"

#include <optional>

namespace mirvo {

class PalettePicker;
class Repo;
class SegmentedButton;

// Creates or edits one category: name, kind (changeable also for an existing category), icon
// and colour. An icon or colour stored outside the palettes shows no selection and is sent
// back unchanged unless the user picks another.
class CategoryForm : public RecordForm {
    Q_OBJECT

public:
    explicit CategoryForm(Repo &repo, std::optional<Category> existing = std::nullopt, QWidget *parent = nullptr);

    // The form in a sheet titled "Νέα κατηγορία" or the category's name; completes when the
    // sheet closes.
    static QCoro::Task<> show(QWidget *context, Repo &repo, std::optional<Category> existing);

    SegmentedButton *kindButton() const { return m_kindButton; }
    PalettePicker *iconPicker() const { return m_icons; }
    PalettePicker *colorPicker() const { return m_colors; }

protected:
    void addFields(Json &body) const override;
    QCoro::Task<> send(Json body) override;
    QCoro::Task<> remove() override;

private:
    Repo &m_repo;
    std::optional<Category> m_existing;
    QString m_kind;
    SegmentedButton *m_kindButton;
    PalettePicker *m_icons;
    PalettePicker *m_colors;
};

} // namespace mirvo
