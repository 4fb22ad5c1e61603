// Asks for the size of the picture the view is saved as: the view's own
// size, or another one chosen in pixels.
#pragma once
#include <QDialog>
#include <QSize>

class QLabel;
class QPushButton;
class QRadioButton;

namespace tk3d {

class TExtEdit;

class TSaveImageDialog : public QDialog {
    Q_OBJECT
public:
    // viewSize: the view's size in pixels, also the first choice of the
    // other size.
    TSaveImageDialog(QSize viewSize, QWidget* parent = nullptr);

    // The size chosen, each side 1 to kMaxImageSide.
    QSize ChosenSize();

    static constexpr int kMaxImageSide = 16384;

    QRadioButton* ViewSizeButton;
    QRadioButton* OtherSizeButton;
    TExtEdit* WidthEdit;
    QLabel* TimesLabel;
    TExtEdit* HeightEdit;
    QLabel* PixelLabel;
    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();

    QSize fViewSize;
};

}  // namespace tk3d
