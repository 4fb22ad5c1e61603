/*
 * Builds the page setup dialog and moves margins between the session's tenths of a millimetre and
 * fields that hold millimetres shown in the layout's units. Fill sets printer, paper and
 * orientation with their signals blocked, then builds a printer from those choices to read its
 * unprintable margins, and FillMargins shows the stored margins raised to them. Afterwards every
 * change of printer, size or orientation runs PrinterChanged, which does the same with what the
 * fields show. accept refuses margins that leave no printable area. reject puts back the overlap
 * found at construction, because the overlap dialog writes straight into the settings.
 */
#include "printing/PageSetupDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "PagedDevicePrint.h"
#include "controls/ExtEdit.h"
#include "controls/InchLabel.h"
#include "layoutfile/GlobalState.h"
#include "objects/Geometry.h"
#include "printing/MarginUnits.h"
#include "printing/OverlapDialog.h"
#include "printing/PrinterSession.h"
#include "shell/CoreMessages.h"
#include "shell/Language.h"
#include "shell/Messages.h"

namespace tk3d {

namespace {

// The offered sizes; Fill appends a printer's size when it is not among them.
constexpr QPageSize::PageSizeId kPaperSizes[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5,
                                                 QPageSize::Letter, QPageSize::Legal};

// One decimal, at most 999.9 mm, and steps of 1.
TExtEdit* MarginField(QWidget* parent, const char* name) {
    auto* edit = new TExtEdit(parent);
    edit->setObjectName(name);
    edit->SetDecimals(1);
    edit->SetMaxValue(999.9);
    edit->SetIncrement(1);
    return edit;
}

TInchLabel* UnitLabel(QWidget* parent, const char* name) {
    auto* label = new TInchLabel(parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// A fixed-size dialog with only a title and a close button. The overlap is read here so that
// reject can restore it.
TPageSetupForm::TPageSetupForm(QWidget* parent)
    : TPopUpParentForm(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                   Qt::WindowCloseButtonHint),
      lblPrinter(new QLabel(this)),
      cbPrinter(new QComboBox(this)),
      gbPaper(new QGroupBox(this)),
      lblSize(new QLabel(gbPaper)),
      cbSize(new QComboBox(gbPaper)),
      gbOrientation(new QGroupBox(this)),
      rbPortrait(new QRadioButton(gbOrientation)),
      rbLandscape(new QRadioButton(gbOrientation)),
      gbMargins(new QGroupBox(this)),
      lblLeft(new QLabel(gbMargins)),
      lblRight(new QLabel(gbMargins)),
      lblTop(new QLabel(gbMargins)),
      lblBottom(new QLabel(gbMargins)),
      edLeft(MarginField(gbMargins, "edLeft")),
      edRight(MarginField(gbMargins, "edRight")),
      edTop(MarginField(gbMargins, "edTop")),
      edBottom(MarginField(gbMargins, "edBottom")),
      ilLeft(UnitLabel(gbMargins, "ilLeft")),
      ilRight(UnitLabel(gbMargins, "ilRight")),
      ilTop(UnitLabel(gbMargins, "ilTop")),
      ilBottom(UnitLabel(gbMargins, "ilBottom")),
      btnOK(new QPushButton(this)),
      btnCancel(new QPushButton(this)),
      btnOverlap(new QPushButton(this)),
      fOverlapX(GlobalSettings.OverlapX()),
      fOverlapY(GlobalSettings.OverlapY()) {
    setObjectName("PageSetupForm");
    cbPrinter->setObjectName("cbPrinter");
    cbSize->setObjectName("cbSize");
    rbPortrait->setObjectName("rbPortrait");
    rbLandscape->setObjectName("rbLandscape");
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");
    btnOverlap->setObjectName("btnOverlap");
    btnOverlap->setProperty("ControlId", kOverlapButtonId);
    // Buddies let each label's & shortcut move the focus to its field.
    lblPrinter->setBuddy(cbPrinter);
    lblSize->setBuddy(cbSize);
    lblLeft->setBuddy(edLeft);
    lblRight->setBuddy(edRight);
    lblTop->setBuddy(edTop);
    lblBottom->setBuddy(edBottom);

    auto* paper = new QHBoxLayout(gbPaper);
    paper->addWidget(lblSize);
    paper->addWidget(cbSize, 1);
    auto* orientation = new QVBoxLayout(gbOrientation);
    orientation->addWidget(rbPortrait);
    orientation->addWidget(rbLandscape);
    auto* margins = new QGridLayout(gbMargins);
    // Label, field and unit of each margin, with the grid row and first column. Left and right
    // share row 0, top and bottom row 1, and the second pair starts at column 3 after the first
    // pair's three columns.
    const std::tuple<QLabel*, TExtEdit*, TInchLabel*, int, int> fields[] = {
        {lblLeft, edLeft, ilLeft, 0, 0},
        {lblRight, edRight, ilRight, 0, 3},
        {lblTop, edTop, ilTop, 1, 0},
        {lblBottom, edBottom, ilBottom, 1, 3}};
    for (const auto& [label, edit, unit, row, column] : fields) {
        margins->addWidget(label, row, column);
        margins->addWidget(edit, row, column + 1);
        margins->addWidget(unit, row, column + 2);
    }
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(lblPrinter);
    printerRow->addWidget(cbPrinter, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(gbPaper, 1);
    middle->addWidget(gbOrientation);
    // OK, cancel and then the overlap button, right-aligned.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnOverlap);
    auto* main = new QVBoxLayout(this);
    main->addLayout(printerRow);
    main->addLayout(middle);
    main->addWidget(gbMargins);
    main->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(btnCancel, btnOverlap);

    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The overlap dialog's result is not used here; reject undoes what it stored.
    connect(btnOverlap, &QPushButton::clicked, this, [this] { EditOverlap(this); });

    // Item data is the printer name. The final item, with empty data, is the PDF printer;
    // MakePrinter and Fill rely on it being last.
    for (const QString& name : QPrinterInfo::availablePrinterNames()) cbPrinter->addItem(name, name);
    cbPrinter->addItem(QString(), QString());  // the PDF printer: named in RetranslateUi
    // Item data is the size id as an int, read back by MakePrinter and Fill.
    for (QPageSize::PageSizeId id : kPaperSizes) cbSize->addItem(QPageSize::name(id), int(id));
    // Checked before the connections below, so no PrinterChanged runs yet.
    rbPortrait->setChecked(true);
    // Connected once filled: every choice makes a printer to ask for its
    // unprintable margins.
    connect(cbPrinter, &QComboBox::currentIndexChanged, this, &TPageSetupForm::PrinterChanged);
    connect(cbSize, &QComboBox::currentIndexChanged, this, &TPageSetupForm::PrinterChanged);
    // Only rbLandscape is watched: the two radio buttons are exclusive in their group box, so
    // either choice toggles rbLandscape.
    connect(rbLandscape, &QRadioButton::toggled, this, &TPageSetupForm::PrinterChanged);
    RetranslateUi();
}

TPageSetupForm::~TPageSetupForm() = default;

void TPageSetupForm::RetranslateUi() {
    setWindowTitle(tr("Seite einrichten"));
    lblPrinter->setText(tr("&Drucker:"));
    // The PDF item's text is set here, so it follows a language change.
    cbPrinter->setItemText(cbPrinter->count() - 1, tr("PDF-Datei"));
    gbPaper->setTitle(tr("Papier"));
    lblSize->setText(tr("&Größe:"));
    gbOrientation->setTitle(tr("Orientierung"));
    rbPortrait->setText(tr("&Hochformat"));
    rbLandscape->setText(tr("&Querformat"));
    gbMargins->setTitle(tr("Ränder"));
    lblLeft->setText(tr("&Links:"));
    lblRight->setText(tr("&Rechts:"));
    lblTop->setText(tr("&Oben:"));
    lblBottom->setText(tr("&Unten:"));
    btnOK->setText(tr("OK"));
    btnCancel->setText(tr("&Abbrechen"));
    btnOverlap->setText(tr("Ü&berlappung..."));
}

void TPageSetupForm::changeEvent(QEvent* event) {
    TPopUpParentForm::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

// Empty item data means the PDF printer. Otherwise the named printer is used at high resolution.
// In both cases it gets the chosen size and orientation and is prepared so that its paint area is
// the printable area.
std::unique_ptr<QPrinter> TPageSetupForm::MakePrinter() const {
    const QString name = cbPrinter->currentData().toString();
    std::unique_ptr<QPrinter> printer;
    if (name.isEmpty()) {
        printer = MakePdfPrinter();
    } else {
        printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    }
    printer->setPageSize(QPageSize(QPageSize::PageSizeId(cbSize->currentData().toInt())));
    printer->setPageOrientation(rbLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    PreparePrinter(*printer);
    return printer;
}

void TPageSetupForm::Fill(const QPrinter& printer, const TPageMargins& margins) {
    {
        // The blockers keep the three settings from running PrinterChanged with half-set choices.
        // The margins are filled once, after the block ends.
        const QSignalBlocker blockPrinter(cbPrinter), blockSize(cbSize), blockOrientation(rbLandscape);
        // PDF output selects the last item; a printer name not in the list (findData −1) also
        // falls back to it.
        const int index = printer.outputFormat() == QPrinter::PdfFormat
                              ? cbPrinter->count() - 1
                              : cbPrinter->findData(printer.printerName());
        cbPrinter->setCurrentIndex(index >= 0 ? index : cbPrinter->count() - 1);
        const QPageSize::PageSizeId size = printer.pageLayout().pageSize().id();
        // A size not in the list is appended so that it can still be shown.
        if (cbSize->findData(int(size)) < 0) cbSize->addItem(QPageSize::name(size), int(size));
        cbSize->setCurrentIndex(cbSize->findData(int(size)));
        const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        (landscape ? rbLandscape : rbPortrait)->setChecked(true);
    }
    // The minimum comes from a printer built from the dialog's choices, not from the given
    // printer. The order is Left, Top, Right, Bottom.
    const TPrinterMetrics m = DeviceMetrics(*MakePrinter());
    FillMargins(margins, {PrintMarginLeft(m), PrintMarginTop(m), PrintMarginRight(m), PrintMarginBottom(m)});
}

void TPageSetupForm::FillMargins(const TPageMargins& stored, const TPageMargins& minimum) {
    // The unit is read on every fill, so it follows the current layout setting.
    fInch = GlobalSettings.InchUnits();
    fMinimum = minimum;
    for (TExtEdit* edit : {edLeft, edRight, edTop, edBottom}) edit->SetInchDisplay(fInch);
    SetMargin(edLeft, stored.Left, minimum.Left);
    SetMargin(edTop, stored.Top, minimum.Top);
    SetMargin(edRight, stored.Right, minimum.Right);
    SetMargin(edBottom, stored.Bottom, minimum.Bottom);
}

void TPageSetupForm::PrinterChanged() {
    // Another printer or paper has other unprintable margins: keep what the
    // fields say, raised to the new minimum.
    const TPageMargins shown = ChosenMargins();
    const TPrinterMetrics m = DeviceMetrics(*MakePrinter());
    FillMargins(shown, {PrintMarginLeft(m), PrintMarginTop(m), PrintMarginRight(m), PrintMarginBottom(m)});
}

// The field holds millimetres; what it shows is the margin in the dialog's
// units (hundredths of a millimetre, or thousandths of an inch rounded to
// hundredths).
void TPageSetupForm::SetMargin(TExtEdit* edit, int32_t tenths, int32_t minimum) {
    // Tenths go through dialog units, so that the field shows what those units round to. In
    // millimetres, 125 tenths become 1250 hundredths, which is 12.5 mm. Negative values count as
    // 0.
    auto millimetres = [this](int32_t t) {
        const int32_t units = MarginToDialogUnits(std::max(t, 0), fInch);
        return fInch ? units / 1000.0 * 25.4 : units / 100.0;
    };
    edit->SetMinValue(millimetres(minimum));
    // The minimum is set before the value, and the value is raised to at least the minimum.
    edit->SetValue(millimetres(std::max(tenths, minimum)));
}

// The reverse of SetMargin: millimetres to rounded hundredths of a millimetre or thousandths of an
// inch, then back to tenths.
int32_t TPageSetupForm::MarginOf(TExtEdit* edit) const {
    const double mm = edit->Value();
    return fInch ? MarginFromDialogUnits(RoundToInt(mm / 25.4 * 1000), true)
                 : MarginFromDialogUnits(RoundToInt(mm * 100), false);
}

TPageMargins TPageSetupForm::ChosenMargins() const {
    // Each margin is raised to the minimum, so a typed value below it never leaves the dialog. The
    // order is Left, Top, Right, Bottom.
    return {std::max(MarginOf(edLeft), fMinimum.Left), std::max(MarginOf(edTop), fMinimum.Top),
            std::max(MarginOf(edRight), fMinimum.Right), std::max(MarginOf(edBottom), fMinimum.Bottom)};
}

// Each call builds a new printer.
std::unique_ptr<QPrinter> TPageSetupForm::ChosenPrinter() const { return MakePrinter(); }

void TPageSetupForm::accept() {
    // Said here, where the margins can still be mended, rather than by every
    // later print and page-border overlay.
    const TPrintableArea area = PrintableArea(DeviceMetrics(*MakePrinter()), ChosenMargins(), 0, 0);
    if (area.Problem) {
        ShowMessageBox(this, TMessageIcon::Information, ApplicationTitle(), TranslateCoreMessage(area.Problem));
        edLeft->setFocus();
        return;
    }
    TPopUpParentForm::accept();
}

void TPageSetupForm::reject() {
    // The overlap dialog stores into the settings at once, so Cancel writes back the values found
    // at construction.
    GlobalSettings.SetOverlapX(fOverlapX);
    GlobalSettings.SetOverlapY(fOverlapY);
    TPopUpParentForm::reject();
}

void PageSetup(QWidget* owner) {
    TPrinterSession& session = TPrinterSession::Instance();
    TPageSetupForm form(owner);
    // Without a session printer, the dialog is filled from a temporary PDF printer.
    if (QPrinter* printer = session.Printer())
        form.Fill(*printer, session.Margins);
    else
        form.Fill(*MakePdfPrinter(), session.Margins);
    // A cancelled dialog leaves the session as it was.
    if (form.exec() != QDialog::Accepted) return;
    // The session gets a new printer built from the choices, replacing its old one.
    session.SetPrinter(form.ChosenPrinter());
    session.Margins = form.ChosenMargins();
}

}  // namespace tk3d
