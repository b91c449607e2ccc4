#include "program/course/chronologie.hpp"

#include <algorithm>

#include "platform/affichage.hpp"
#include "simulation/cycle.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

// The display while the cycles are run again: the keys of the branch, each
// typed before the poll it came before the first time, or taken by a
// step-mode wait, as the window's keyboard gave them.
class Reprise final : public Affichage {
public:
    // `ecran`, the display that asked, sees again the ends of the cycles
    // after `revue`.
    Reprise(const std::vector<ToucheRecue>& touches, std::size_t debut, Affichage* ecran, std::int64_t revue)
        : touches_(touches), suivante_(debut), ecran_(ecran), revue_(revue) {}
    void fin_cycle(std::int64_t cycle) override {
        if (ecran_ != nullptr && cycle > revue_) ecran_->cycle_revu(cycle);
    }
    std::optional<std::string> lire_ligne() override { return std::nullopt; }
    void installation() override { prevoir(); }
    void echeance(std::uint64_t poll) override {
        while (suivante_ < touches_.size() && touches_[suivante_].poll <= poll)
            empiler_touche(touches_[suivante_++].code);
        prevoir();
    }
    void attendre_touche() override {
        // A wait of the branch always had its key: nothing else ends one.
        if (suivante_ >= touches_.size()) throw CourseInterrompue{1};
        empiler_touche(touches_[suivante_++].code);
        prevoir();
    }

private:
    void prevoir() { echeance_poll = suivante_ < touches_.size() ? touches_[suivante_].poll : UINT64_MAX; }
    const std::vector<ToucheRecue>& touches_;
    std::size_t suivante_;
    Affichage* ecran_;
    std::int64_t revue_;
};

// The timeline of the run going on, for the display's services.
Chronologie* en_cours = nullptr;

std::int64_t horizon_en_cours() { return en_cours != nullptr ? en_cours->horizon() : 0; }

}  // namespace

Chronologie::~Chronologie() {
    if (en_cours != this) return;
    en_cours = nullptr;
    services_course.retour = false;
    services_course.horizon = nullptr;
}

void Chronologie::commencer(bool ouverte) {
    en_cours = this;
    if (ouverte) ouvrir();
    points_.vider();
    arrivee_ = -1;
    branche_.clear();
    points_.garder(cycle_courant);
}

void Chronologie::ouvrir() {
    services_course.retour = true;
    services_course.horizon = horizon_en_cours;
}

void Chronologie::fin_cycle(std::int64_t cycle) {
    if (!en_route_ && arrivee_ >= 0 && cycle > arrivee_) {
        // The run goes on from where it was put back: its own branch from
        // there, whatever the old one held beyond.
        points_.oublier_apres(arrivee_);
        arrivee_ = -1;
        branche_.clear();
        modifications_branche_.clear();
        releves_branche_.clear();
    }
    if (points_.du(cycle)) points_.garder(cycle);
}

bool Chronologie::tenue() const {
    return arrivee_ >= 0 && cycle_courant == arrivee_ && nombre_polls == polls_arrivee_ &&
           touches_recues.size() == touches_arrivee_ && modifications_demandees() == demandees_arrivee_;
}

std::int64_t Chronologie::horizon() const { return tenue() ? horizon_ : cycle_courant; }

void Chronologie::aller(std::int64_t cycle) {
    if (!tenue()) {
        branche_ = touches_recues;
        modifications_branche_ = modifications();
        releves_branche_ = releves;
        horizon_ = cycle_courant;
    }
    cycle = std::clamp<std::int64_t>(cycle, 0, horizon_);
    // What the display draws of the cycles before this one is run again with
    // them, from a checkpoint far enough back.
    const std::int64_t revue = affichage != nullptr ? std::max<std::int64_t>(0, affichage->cycles_a_revoir()) : 0;
    const PointReprise* p = &points_.depart(std::max<std::int64_t>(0, cycle - revue));
    remettre_etat(p->etat);
    remplacer_modifications(modifications_branche_);
    touches_recues.assign(branche_.begin(), branche_.begin() + static_cast<std::ptrdiff_t>(p->touches));
    releves.clear();
    for (const Figures& f : releves_branche_)
        if (f.cycle <= p->cycle) releves.push_back(f);
    if (cycle > p->cycle) {
        Reprise reprise(branche_, p->touches, affichage, cycle - revue);
        // Put back whatever ends the cycles: the display, the last cycle, the deadline.
        struct Retour {
            Chronologie& c;
            Affichage* ecran = affichage;
            std::int64_t max = cycles_max;
            std::uint64_t echeance = echeance_poll;
            ~Retour() {
                c.en_route_ = false;
                cycles_max = max;
                installer_affichage(ecran);
                echeance_poll = echeance;
            }
        } retour{*this};
        en_route_ = true;
        installer_affichage(&reprise);
        cycles_max = cycle;
        boucle();
    }
    // Going on from here makes a branch of its own: the edits asked past
    // this cycle belong to the one left.
    std::vector<Modification> gardees = modifications_branche_;
    std::erase_if(gardees, [&](const Modification& m) { return m.demandee && m.cycle > cycle; });
    remplacer_modifications(std::move(gardees));
    arrivee_ = cycle;
    touches_arrivee_ = touches_recues.size();
    demandees_arrivee_ = modifications_demandees();
    polls_arrivee_ = nombre_polls;
}

std::size_t Chronologie::octets() const {
    return branche_.size() * sizeof(ToucheRecue) + releves_branche_.size() * sizeof(Figures) + points_.octets();
}

}  // namespace fm
