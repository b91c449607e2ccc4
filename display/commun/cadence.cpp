/*
 * Decides, at the end of a cycle, whether the run must wait to hold its speed, and measures the
 * speed it really reaches. A positive speed is held against an origin, a time and the cycle
 * reached then; at speed 0 nothing waits, and only the interval between clock checks adapts. A
 * change of speed moves the origin, which mesuree also counts from, while atteinte relies on the
 * recent notes alone.
 */
#include "display/commun/cadence.hpp"

#include <algorithm>

#include "display/commun/clavier.hpp"

namespace fm {

std::optional<Instant> Cadence::fin_cycle(std::int64_t cycle, Instant t) {
    if (!en_course_) {
        en_course_ = true;
        depart_ = dernier_controle_ = t;
        cycle_depart_ = cycle;
    }
    if (vitesse_ > 0) {
        avant_horloge_ = 1;
        // Counted from the origin, not from the last wait, so small errors don't add up: at 50
        // cycles a second, cycle 100 after it is due at 2 s.
        const Instant due =
            depart_ + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(
                          static_cast<double>(cycle - cycle_depart_) / vitesse_));
        if (due - t > ATTENTE_MIN) return due;
        // Too late to catch up: a new origin drops the delay, which would otherwise be made up by
        // a burst of cycles without waits.
        if (t - due > RETARD_MAX) {
            depart_ = t;
            cycle_depart_ = cycle;
        }
    } else {
        const auto ecoule = t - dernier_controle_;
        dernier_controle_ = t;
        // From 8, a quick return gives 16 and a slow one 4.
        if (ecoule < PAS_COURT) pas_horloge_ = std::min<std::int64_t>(2 * pas_horloge_, PAS_HORLOGE_MAX);
        else if (ecoule > PAS_LONG) pas_horloge_ = std::max<std::int64_t>(1, pas_horloge_ / 2);
        avant_horloge_ = pas_horloge_;
    }
    return std::nullopt;
}

double Cadence::mesuree(std::int64_t cycle, Instant t) const {
    if (!en_course_) return 0;
    const double secondes = std::chrono::duration<double>(t - depart_).count();
    if (!(secondes > 0)) return 0;
    return static_cast<double>(cycle - cycle_depart_) / secondes;
}

bool Cadence::changer(char touche, std::int64_t cycle, Instant t) {
    const std::optional<double> vue = atteinte();
    return regler(vitesse_apres(vitesse_, touche, vue ? *vue : mesuree(cycle, t)), cycle, t);
}

// With the old origin, going from 100 to 50 after 1000 cycles would put the next one due 10 s
// away.
bool Cadence::regler(int v, std::int64_t cycle, Instant t) {
    if (v == vitesse_) return false;
    vitesse_ = v;
    depart_ = t;
    cycle_depart_ = cycle;
    avant_horloge_ = pas_horloge_ = 1;
    oublier();
    return true;
}

void Cadence::noter(std::int64_t cycle, Instant t) {
    notes_.emplace_back(t, cycle);
    // The oldest note kept is the last one at least a second old.
    while (notes_.size() > 2 && t - notes_[1].first >= std::chrono::seconds(1)) notes_.pop_front();
}

std::optional<double> Cadence::atteinte() const {
    if (notes_.size() < 2) return std::nullopt;
    const auto& [t0, c0] = notes_.front();
    const auto& [t1, c1] = notes_.back();
    const double secondes = std::chrono::duration<double>(t1 - t0).count();
    if (secondes < 0.5) return std::nullopt;
    return static_cast<double>(c1 - c0) / secondes;
}

}  // namespace fm
