// The status line of the main window: the open file, the overview or the
// zoom's scale, and the three slider angles; while walking, the walk's
// scale, eye height and speed instead.
#pragma once
#include <QStatusBar>

class QLabel;

namespace tk3d {

class TStatusLine : public QStatusBar {
    Q_OBJECT
public:
    struct TShown {
        QString FileName;  // full path; empty when no file is open
        bool Overview = true;
        int Zoom = 10;
        int RotX = 0, RotY = 0, RotZ = 0;
        bool Walking = false;
        // Riding: the ride waits for a click on a track, or is on its way
        // (stopped, or at the end of the track).
        enum TRide { NoRide, PickingTrack, Riding, Stopped, AtEnd } Ride = NoRide;
        QString WalkScale;  // "H0", "1:100", of the walk or the ride
        double Ratio = 87;
        double EyeMm = 0;  // above the ground
        double Kmh = 0;    // at scale
        bool operator==(const TShown&) const = default;
    };

    explicit TStatusLine(QWidget* parent = nullptr);

    void Show(const TShown& shown);
    QString FileText() const;
    QString ScaleText() const;
    QString AnglesText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    TShown fShown;
    QLabel* fFile;
    QLabel* fScale;
    QLabel* fAngles;
};

}  // namespace tk3d
