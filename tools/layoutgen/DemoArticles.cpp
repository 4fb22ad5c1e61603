#include "DemoArticles.h"

#include "ArticleModels.h"

namespace tk3d::gen {

std::vector<tk3dw::WObjectWriter> DemoArticles() {
    // The oval's bottom straight runs east along y = -2000 from x = 1400;
    // the station track lies 110 mm south of it.
    return {
        StationBuilding(2300, -2340, "Lindenberg"),
        NameBoard(1500, -2200, "Lindenberg"),
        Signal(1560, -2045, 1),
        Signal(3950, -2045, -1),
        Footbridge(3700, -2330, 500, 110),
        WaterTower(1150, -1700),
    };
}

}  // namespace tk3d::gen
