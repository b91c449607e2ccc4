#include "communication/memoire.hpp"

#include "colony/etat.hpp"
#include "screen/plateforme.hpp"

namespace fm {

void communication() {
    const std::int16_t x = x_fourmi[num];
    const std::int16_t y = y_fourmi[num];
    deja_verse = 0;
    for (int i = 1; i <= 8; ++i) {
        const auto x0 = static_cast<std::int16_t>(x + xd[i]);
        const auto y0 = static_cast<std::int16_t>(y + yd[i]);
        if (_getpixel(x0, y0) == 15) mem_collective(x0, y0);
    }
}

void mem_collective(std::int16_t x, std::int16_t y) {
    // The whole table is searched: with one entry per ant and cycle at most,
    // it cannot fill.
    std::int16_t k = 1;
    while (k < cur_info && !(info_x[k] == x && info_y[k] == y)) ++k;
    if (k != cur_info) echange_info(info_num[k]);
    else deverse_info();
}

void deverse_info() {
    if (deja_verse != 0) return;
    info_x[cur_info] = x_fourmi[num];
    info_y[cur_info] = y_fourmi[num];
    info_num[cur_info] = num;
    ++cur_info;
    deja_verse = 1;
}

void echange_info(std::int16_t i) {
    if (mem_fourmi[num] > mem_fourmi[i]) {
        mem_fourmi[i] = static_cast<std::int16_t>(mem_fourmi[num] - 4);
        xdes_fourmi[i] = xdes_fourmi[num];
        ydes_fourmi[i] = ydes_fourmi[num];
    } else if (mem_fourmi[i] > mem_fourmi[num]) {
        mem_fourmi[num] = static_cast<std::int16_t>(mem_fourmi[i] - 4);
        xdes_fourmi[num] = xdes_fourmi[i];
        ydes_fourmi[num] = ydes_fourmi[i];
    }
}

}  // namespace fm
