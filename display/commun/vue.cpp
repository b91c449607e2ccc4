/*
 * Composes the world with its overlays and the panel, each in a buffer that the Vue keeps and
 * hands out by pointer. Both ways of composing the world begin with preparer, which reads the
 * followed ant again and tells whether the raster needs anything over it. One then merges
 * ready-made layers in a single pass, the other draws each overlay in turn, and both end with
 * dessiner_calque. The panel holds either the model's picture or the figures, whose contents are
 * kept so that texte_panneau can give them as text.
 */
#include "display/commun/vue.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "display/commun/calque.hpp"
#include "platform/cp437.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"

namespace fm {

void Vue::cliquer(int x, int y) { selection_ = fourmi_en(x, y); }

int Vue::faits_nombre() { return faits_course().nombre_fourmis; }

void Vue::basculer_chaleur() {
    chaleur_ = !chaleur_;
    // The heat map and the tracks share the places kept, so these go only once both are off;
    // fin_cycle notes nothing from then on.
    if (!chaleur_ && !traces_) passages_.oublier();
}

void Vue::basculer_traces() {
    traces_ = !traces_;
    if (!chaleur_ && !traces_) passages_.oublier();
}

bool Vue::preparer() {
    choisie_ = {};
    if (selection_ != 0) {
        choisie_ = ligne_fourmi(selection_);
        // An ant that is no more (a new run with fewer) is let go.
        if (choisie_.num == 0) selection_ = 0;
    }
    // Read after the selection may have been dropped above, so an ant that is gone does not by
    // itself cause a picture to be composed.
    return couleurs_etat_ || selection_ != 0 || destinations_ || chaleur_ || traces_;
}

namespace {

// Each pixel of the raster's ground takes the first layer's code that is not
// 0 (the lines', the tracks', the heat map's); the rest of the raster stays.
// The lines' layer is left all 0 for the next picture's.
template <bool L, bool T, bool C>
void poser_calques(std::uint8_t* monde, std::uint8_t* lignes, const std::uint8_t* traces,
                   const std::uint8_t* chaleur) {
    // The merge below tests raster codes against 0 to find the ground, which holds only while SOL
    // is 0.
    static_assert(SOL == 0);
    const std::uint8_t* r = &raster[0][0];
    for (std::size_t i = 0; i < static_cast<std::size_t>(LARGEUR) * HAUTEUR; ++i) {
        std::uint8_t o = 0;
        if constexpr (C) o = chaleur[i];
        if constexpr (T) o = traces[i] != 0 ? traces[i] : o;
        if constexpr (L) {
            o = lignes[i] != 0 ? lignes[i] : o;
            // Cleared even where the raster hides the line, since tracer_destinations needs a
            // layer that is 0 everywhere.
            lignes[i] = 0;
        }
        monde[i] = r[i] != 0 ? r[i] : o;
    }
}

}  // namespace

const std::uint8_t* Vue::composer_monde() {
    if (!preparer()) return nullptr;
    monde_.resize(static_cast<std::size_t>(LARGEUR) * HAUTEUR);
    const int nombre = faits_course().nombre_fourmis;
    std::uint8_t* l = nullptr;
    if (destinations_) {
        // Only the first call fills the layer with zeros; later the size is unchanged, and the
        // clearing in poser_calques is what keeps it blank.
        lignes_.resize(static_cast<std::size_t>(LARGEUR) * HAUTEUR);
        tracer_destinations(lignes_.data(), nombre, selection_);
        l = lignes_.data();
    }
    const std::uint8_t* t = traces_ ? passages_.calque_traces() : nullptr;
    const std::uint8_t* c = chaleur_ ? passages_.calque_chaleur() : nullptr;
    std::uint8_t* m = monde_.data();
    switch ((l != nullptr ? 4 : 0) | (t != nullptr ? 2 : 0) | (c != nullptr ? 1 : 0)) {
    case 0: std::memcpy(m, raster, monde_.size()); break;
    case 1: poser_calques<false, false, true>(m, l, t, c); break;
    case 2: poser_calques<false, true, false>(m, l, t, c); break;
    case 3: poser_calques<false, true, true>(m, l, t, c); break;
    case 4: poser_calques<true, false, false>(m, l, t, c); break;
    case 5: poser_calques<true, false, true>(m, l, t, c); break;
    case 6: poser_calques<true, true, false>(m, l, t, c); break;
    default: poser_calques<true, true, true>(m, l, t, c); break;
    }
    dessiner_calque(m, LARGEUR, nombre, couleurs_etat_, choisie_);
    return m;
}

const std::uint8_t* Vue::composer_monde_simple() {
    if (!preparer()) return nullptr;
    monde_simple_.resize(static_cast<std::size_t>(LARGEUR) * HAUTEUR);
    std::memcpy(monde_simple_.data(), raster, monde_simple_.size());
    const int nombre = faits_course().nombre_fourmis;
    // Each on the ground the ones before left: the lines first, so that they
    // show over the tracks and the heat map.
    if (destinations_) dessiner_destinations(monde_simple_.data(), LARGEUR, nombre, selection_);
    if (traces_) passages_.dessiner_traces(monde_simple_.data(), LARGEUR);
    if (chaleur_) passages_.dessiner_chaleur(monde_simple_.data(), LARGEUR);
    dessiner_calque(monde_simple_.data(), LARGEUR, nombre, couleurs_etat_, choisie_);
    return monde_simple_.data();
}

const std::uint8_t* Vue::composer_panneau(int vitesse) {
    if (!panneau_) return nullptr;
    image_panneau_.resize(static_cast<std::size_t>(LARGEUR_PANNEAU) * HAUTEUR);
    if (modele_ != nullptr) {
        std::vector<int> cle = modele_->cle();
        if (cle != cle_modele_) {
            modele_->dessiner(image_panneau_.data(), LARGEUR_PANNEAU, 0);
            cle_modele_ = std::move(cle);
        }
        return image_panneau_.data();
    }
    // The figures are about to overwrite the buffer shared with the model's picture, so the key is
    // forgotten and the model is drawn again when it returns.
    cle_modele_.clear();
    const SerieFigures serie = serie_course();
    // A series shorter than the rows already read is a new one, so the maximum starts again from
    // its first row.
    if (serie.nombre < rangs_lus_) {
        rangs_lus_ = 0;
        vmax_nourriture_ = 0;
    }
    // Only rows added since the last call are read: with 120 read and 123 present, three are
    // visited.
    for (; rangs_lus_ < serie.nombre; ++rangs_lus_) {
        const Figures& f = serie.debut[rangs_lus_];
        vmax_nourriture_ = std::max({vmax_nourriture_, f.par_taches ? f.nourriture : 0, f.grand_bloc, f.petit_bloc,
                                     f.miettes});
    }
    ContenuPanneau c;
    c.figures = figures_course();
    c.vitesse = vitesse;
    c.nombre_fourmis = faits_course().nombre_fourmis;
    c.couleurs_etat = couleurs_etat_;
    c.fourmi = selection_ != 0 ? ligne_fourmi(selection_) : LigneFourmi{};
    if (c.fourmi.num == 0) selection_ = 0;
    c.vmax_nourriture = vmax_nourriture_;
    c.dernier_cycle = serie.nombre > 0 ? serie.debut[serie.nombre - 1].cycle : -1;
    dessiner_panneau(image_panneau_.data(), LARGEUR_PANNEAU, 0, c, serie);
    contenu_ = c;
    return image_panneau_.data();
}

std::string Vue::texte_panneau() const {
    if (!contenu_) return {};
    std::vector<TextePanneau> t = textes_panneau(*contenu_);
    std::stable_sort(t.begin(), t.end(), [](const TextePanneau& a, const TextePanneau& b) {
        return a.ligne != b.ligne ? a.ligne < b.ligne : a.colonne < b.colonne;
    });
    std::string s;
    int ligne = -1;
    for (const TextePanneau& p : t) {
        // The colony's names in small stand beside the words they name.
        if (p.petit) continue;
        std::string_view mot = p.texte;
        while (!mot.empty() && mot.front() == ' ') mot.remove_prefix(1);
        while (!mot.empty() && mot.back() == ' ') mot.remove_suffix(1);
        if (mot.empty()) continue;
        // One line break separates different rows whatever the gap between them, so rows 2 and 5
        // come out on consecutive lines; ligne is still -1 at the first word, which gets no
        // separator.
        if (ligne >= 0) s += p.ligne != ligne ? "\n" : " ";
        ligne = p.ligne;
        s += cp437_vers_utf8(mot);
    }
    return s;
}

}  // namespace fm
