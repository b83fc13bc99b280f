#pragma once

#include <QLabel>

namespace mirvo {

// The brand "MIRVO": extra bold, widely spaced capitals in the primary colour. Above the
// navigation rail it is small and centred, clear of the window's top edge; at the head of a
// signed-out page it is large and starts the page's column.
class BrandLabel : public QLabel {
    Q_OBJECT

public:
    enum class Place { rail, signedOutPage };

    explicit BrandLabel(Place place, QWidget *parent = nullptr);
};

} // namespace mirvo
