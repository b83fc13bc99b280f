#pragma once

#include <QList>
#include <QString>

namespace mirvo {

// One choice of the category form's palettes: the stored text and the short Greek word that
// a screen reader says for it.
struct PaletteChoice {
    QString value;
    QString name;
};

// The 21 icon keys a category can take, in the order the form offers them.
const QList<PaletteChoice> &categoryIcons();
// The 17 colours ("#rrggbb") a category can take, in the order the form offers them.
const QList<PaletteChoice> &categoryColors();

} // namespace mirvo
