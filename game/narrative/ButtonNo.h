#pragma once
// Which terminal button it is: Ct1-Ct3 the ship terminal's three data files, Ct4 the station's
// warp start, Ct5 its signal injection, Ct6 its star map.
enum class ButtonNo {
    Ct1 = 0,
    Ct2 = 1,
    Ct3 = 2,
    Ct4 = 3,
    Ct5 = 4,
    Ct6 = 5,
};
