#include "display/commun/ligne_etat.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "display/commun/panneau.hpp"

namespace fm {

namespace {

constexpr std::uint8_t NOIR = 0, GRIS_CLAIR = 7, GRIS = 8, VERT = 10, CYAN = 11, BLANC = 15;
// The text runs from column 1 to column 78: a cell of black at each end.
constexpr int PREMIERE = 1, DERNIERE = 78;

// A group of pieces that stand together (a name and its value, a key and
// what it does), written one after the other.
struct Groupe {
    std::vector<std::pair<std::string, std::uint8_t>> morceaux;
    Groupe& ajouter(std::string t, std::uint8_t c) {
        morceaux.emplace_back(std::move(t), c);
        return *this;
    }
    int largeur() const {
        int n = 0;
        for (const auto& m : morceaux) n += static_cast<int>(m.first.size());
        return n;
    }
};

Groupe valeur(const char* nom, const std::string& v) {
    Groupe g;
    g.ajouter(std::string(nom) + " ", GRIS_CLAIR).ajouter(v, BLANC);
    return g;
}

// The keys that matter now, as "key what" pairs.
Groupe touches(std::initializer_list<std::pair<const char*, const char*>> liste) {
    Groupe g;
    bool premiere = true;
    for (const auto& [touche, effet] : liste) {
        if (!premiere) g.ajouter("  ", NOIR);
        premiere = false;
        g.ajouter(touche, CYAN).ajouter(std::string(" ") + effet, GRIS_CLAIR);
    }
    return g;
}

std::string allure(const FaitsTitre& t) {
    std::string a = t.vitesse > 0 ? "pace " + std::to_string(t.vitesse) : std::string("unpaced");
    if (t.atteinte) a += ", reached " + std::to_string(std::llround(*t.atteinte));
    return a;
}

Groupe mode(const FaitsEtat& f) {
    const FaitsTitre& t = f.titre;
    Groupe g;
    std::string m;
    if (t.phase == Phase::fin) m = "ended";
    else if (t.pause) m = "paused";
    else if (t.pas_a_pas) m = t.case_attendue > 0 ? "step by step, ant " + std::to_string(t.case_attendue) : "step by step";
    else m = "running";
    if (f.rejeu && t.phase != Phase::fin) m = t.pause || t.pas_a_pas ? "replaying, " + m : "replaying";
    g.ajouter(m, BLANC);
    return g;
}

Groupe touches_du_moment(const FaitsEtat& f) {
    const FaitsTitre& t = f.titre;
    if (f.saisie) return touches({{"Enter", "go"}, {"Escape", "cancel"}});
    if (t.phase == Phase::fin)
        return t.relance ? touches({{"n", "new run"}, {"s", "same seed"}, {"q", "quit"}, {"F1", "help"}})
                         : touches({{"F1", "help"}});
    if (t.pause) return touches({{"F5", "resume"}, {"F9", "cycle"}, {"F1", "help"}});
    if (t.pas_a_pas && !f.rejeu) return touches({{"F8", "slot"}, {"F9", "cycle"}, {"F6", "leave"}, {"F1", "help"}});
    return touches({{f.rejeu ? "F5" : "Space", "pause"}, {"F1", "help"}});
}

}  // namespace

std::vector<MorceauEtat> ligne_etat(const FaitsEtat& f) {
    const FaitsTitre& t = f.titre;
    std::vector<MorceauEtat> ligne;
    int c = PREMIERE;
    // A group from column c, cut at the line's end.
    auto poser = [&](const Groupe& g) {
        for (const auto& [mot, couleur] : g.morceaux) {
            const int place = DERNIERE + 1 - c;
            if (place > 0 && couleur != NOIR) ligne.push_back({c, mot.substr(0, static_cast<std::size_t>(place)), couleur});
            c += static_cast<int>(mot.size());
        }
        c += 2;
    };
    if (t.confirmation) {
        poser(Groupe().ajouter("new run?", BLANC));
        poser(touches({{"n", "new seed"}, {"s", "same seed"}, {"other keys", "go on"}}));
        return ligne;
    }
    if (f.saisie) {
        poser(Groupe().ajouter("go to cycle: ", BLANC).ajouter(*f.saisie + "_", BLANC));
        c = std::max(c, DERNIERE + 1 - touches_du_moment(f).largeur());
        poser(touches_du_moment(f));
        return ligne;
    }
    // A message: what the run is doing, then it.
    if (!f.message.empty()) {
        poser(mode(f));
        poser(Groupe().ajouter(f.message, VERT));
        return ligne;
    }
    // From the left, in order of what matters: each group goes in while the
    // line has room for it and for the keys at its right end.
    std::vector<Groupe> gauche;
    gauche.push_back(mode(f));
    gauche.push_back(valeur("cycle", std::to_string(t.case_attendue > 0 ? t.cycle + 1 : t.cycle)));
    if (!t.pas_a_pas || t.pause || t.phase == Phase::fin) {
        if (t.phase != Phase::fin) gauche.push_back(Groupe().ajouter(allure(t), GRIS_CLAIR));
        gauche.push_back(valeur("seed", std::to_string(t.graine)));
    }
    if (f.film) gauche.push_back(Groupe().ajouter("filming", VERT));
    const Groupe droite = touches_du_moment(f);
    const int fin_gauche = DERNIERE + 1 - droite.largeur();
    for (const Groupe& g : gauche) {
        if (c + g.largeur() > fin_gauche && c > PREMIERE) break;
        poser(g);
    }
    c = std::max(c, DERNIERE + 1 - droite.largeur());
    poser(droite);
    return ligne;
}

int x_du_cycle(std::int64_t cycle, std::int64_t horizon) {
    if (horizon <= 0) return X_BARRE;
    cycle = std::clamp<std::int64_t>(cycle, 0, horizon);
    return X_BARRE + static_cast<int>(cycle * (LARGEUR_BARRE - 1) / horizon);
}

std::optional<std::int64_t> cycle_sous(int x, std::int64_t horizon) {
    // A few pixels of slack at each end, so that the first and the last
    // cycles are easy to hit.
    if (horizon <= 0 || x < X_BARRE - 4 || x > X_BARRE + LARGEUR_BARRE + 3) return std::nullopt;
    const std::int64_t dx = std::clamp(x - X_BARRE, 0, LARGEUR_BARRE - 1);
    return (dx * horizon + (LARGEUR_BARRE - 1) / 2) / (LARGEUR_BARRE - 1);
}

void dessiner_bande(std::uint8_t* bande, const FaitsEtat& f) {
    std::memset(bande, NOIR, static_cast<std::size_t>(LARGEUR) * HAUTEUR_BANDE);
    for (const MorceauEtat& m : ligne_etat(f))
        ecrire_glyphes(bande, LARGEUR, m.colonne * LARGEUR_CELLULE, Y_TEXTE_BANDE, m.texte, m.couleur);
    if (f.horizon <= 0) return;
    // The bar: the cycles run in grey, the one shown in white.
    const std::int64_t cycle = f.titre.cycle;
    const int ici = x_du_cycle(cycle, f.horizon);
    for (int y = Y_BARRE; y < Y_BARRE + HAUTEUR_BARRE; ++y) {
        std::uint8_t* r = bande + static_cast<std::ptrdiff_t>(y) * LARGEUR;
        const bool bord = y == Y_BARRE || y == Y_BARRE + HAUTEUR_BARRE - 1;
        for (int x = X_BARRE; x < X_BARRE + LARGEUR_BARRE; ++x) r[x] = x <= ici && !bord ? GRIS_CLAIR : GRIS;
        for (int x = std::max(0, ici - 1); x <= std::min(LARGEUR - 1, ici + 1); ++x) r[x] = BLANC;
    }
}

}  // namespace fm
