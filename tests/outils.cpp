#include "tests/outils.hpp"

#include "colony/cycle.hpp"
#include "colony/etat.hpp"
#include "screen/plateforme.hpp"

namespace fm::test {

void reinitialiser_tout() {
    reinitialiser_colonie();
    reinitialiser_cycle();
    reinitialiser_plateforme();
}

void monde_vide(int fourmis) {
    nb_fourmi = static_cast<std::int16_t>(fourmis);
    init_tables();
    for (std::int16_t* t : {x_fourmi, y_fourmi, mem_fourmi, xdes_fourmi, ydes_fourmi, pas_fourmi,
                            dir_fourmi, info_x, info_y, info_num, obstacle, perdu})
        _fmemset(t, 0, 2000);
    _setvideomode(18);
    cur_info = 1;
}

void poser_fourmi(int i, int x, int y, int pas) {
    x_fourmi[i] = static_cast<std::int16_t>(x);
    y_fourmi[i] = static_cast<std::int16_t>(y);
    pas_fourmi[i] = static_cast<std::int16_t>(pas);
    mem_fourmi[i] = 1;
    _setcolor(15);
    _setpixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

}  // namespace fm::test
