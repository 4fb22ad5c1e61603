// The page setup: printer, paper, orientation and the four page margins,
// each at least the printer's unprintable margin, in millimetres or, when
// the layout counts in inches, in inches; its extra button opens the
// overlap dialog. Margins that leave no paper are refused at OK; Cancel
// also takes back what the overlap dialog changed meanwhile.
#pragma once
#include <QPageLayout>
#include <QPageSize>
#include <memory>

#include "controls/DialogBases.h"
#include "printing/PageGrid.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace tk3d {

class TExtEdit;
class TInchLabel;

class TPageSetupForm : public TPopUpParentForm {
    Q_OBJECT
public:
    // The overlap button's control ID.
    static constexpr int kOverlapButtonId = 751;

    explicit TPageSetupForm(QWidget* parent = nullptr);
    ~TPageSetupForm() override;

    // Shows the printer's settings and the stored margins, each raised to
    // its unprintable minimum.
    void Fill(const QPrinter& printer, const TPageMargins& margins);
    // Shows the margins with the given minimum (both in tenths of a
    // millimetre) in the layout's units.
    void FillMargins(const TPageMargins& stored, const TPageMargins& minimum);
    // The printer as chosen (a new one), and the margins in tenths of a
    // millimetre, none below the chosen printer's unprintable margin.
    std::unique_ptr<QPrinter> ChosenPrinter() const;
    TPageMargins ChosenMargins() const;
    // The chosen printer's unprintable margins, tenths of a millimetre.
    TPageMargins MinimumMargins() const { return fMinimum; }

    QLabel* lblPrinter;
    QComboBox* cbPrinter;
    QGroupBox* gbPaper;
    QLabel* lblSize;
    QComboBox* cbSize;
    QGroupBox* gbOrientation;
    QRadioButton* rbPortrait;
    QRadioButton* rbLandscape;
    QGroupBox* gbMargins;
    QLabel* lblLeft;
    QLabel* lblRight;
    QLabel* lblTop;
    QLabel* lblBottom;
    TExtEdit* edLeft;
    TExtEdit* edRight;
    TExtEdit* edTop;
    TExtEdit* edBottom;
    TInchLabel* ilLeft;
    TInchLabel* ilRight;
    TInchLabel* ilTop;
    TInchLabel* ilBottom;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnOverlap;

    void accept() override;
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    void PrinterChanged();
    void SetMargin(TExtEdit* edit, int32_t tenths, int32_t minimum);
    int32_t MarginOf(TExtEdit* edit) const;
    std::unique_ptr<QPrinter> MakePrinter() const;

    bool fInch = false;
    TPageMargins fMinimum{0, 0, 0, 0};
    // The overlap as the dialog found it.
    int32_t fOverlapX;
    int32_t fOverlapY;
};

// The toolbar command: on OK the chosen printer and margins become the
// session's.
void PageSetup(QWidget* owner);

}  // namespace tk3d
