// The overlap dialog: how far neighbouring printed pages overlap, across and
// down, in whole millimetres from 0 to 100 (shown in inches when the layout
// counts in inches).
#pragma once
#include "controls/DialogBases.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace tk3d {

class TExtEdit;
class TInchLabel;

class TOverlapDlg : public TLabelSizeForm {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 140;

    explicit TOverlapDlg(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    TExtEdit* XOverlap;
    TInchLabel* InchLabel1;
    QLabel* Label2;
    TExtEdit* YOverlap;
    TInchLabel* InchLabel2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
};

// Opens the dialog with the settings' overlap; OK stores both values,
// rounded to whole millimetres, in the settings record. The help button is
// hidden, as when the page setup opens it. Returns whether OK was chosen.
bool EditOverlap(QWidget* owner);
// The values of a confirmed dialog go into the settings record.
void StoreOverlap(TOverlapDlg& dialog);
// A dialog filled from the settings record, in the layout's units.
void FillOverlap(TOverlapDlg& dialog);

}  // namespace tk3d
