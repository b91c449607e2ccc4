// The browser page's program: the runs the page asks for, one after another,
// on the web display: the first as its address gives it, then as its
// controls ask. Each is the desktop's run in its window (program/course.cpp),
// with the replay file, the picture and the figures among its outputs, written
// into the page's memory when it ends, to be downloaded.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "colony/etat.hpp"
#include "display/web/affichage_web.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"
#include "program/course.hpp"
#include "program/ecriture.hpp"
#include "program/instantane.hpp"
#include "program/prises.hpp"
#include "program/releves.hpp"
#include "program/rejeu.hpp"
#include "program/sorties.hpp"
#include "program/web/adresse.hpp"
#include "simulation/cycle.hpp"
#include "simulation/saisie.hpp"
#include "simulation/simulation.hpp"
#include "simulation/statistiques.hpp"

namespace {

// Where a run's outputs go when it ends, and an output made while it runs.
constexpr const char* DOSSIER = "/sorties";
constexpr const char* FIN_REJEU = "/sorties/replay.txt";
constexpr const char* FIN_IMAGE = "/sorties/picture.png";
constexpr const char* FIN_CHIFFRES = "/sorties/figures.csv";
constexpr const char* EN_COURS = "/sorties/now";

bool lire_fichier(const char* chemin, std::string& octets) {
    std::FILE* f = std::fopen(chemin, "rb");
    if (f == nullptr) return false;
    octets.clear();
    char morceau[65536];
    for (std::size_t n; (n = std::fread(morceau, 1, sizeof morceau, f)) > 0;) octets.append(morceau, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

fm::Ecrivain texte(std::string t) {
    return [t = std::move(t)](std::FILE* f) { return std::fwrite(t.data(), 1, t.size(), f) == t.size(); };
}

// The figures file as the run's end would write it now: with the row of
// this cycle, which the run then goes on without.
bool ecrire_chiffres_maintenant(std::string& erreur) {
    const std::size_t n = fm::releves.size();
    fm::relever_fin();
    const bool ok = fm::ecrire_sur(EN_COURS, fm::ecrire_releves, erreur);
    fm::releves.resize(n);
    return ok;
}

// An output of the run: the one its end wrote, or, while it runs, the one
// its end would write if its window were closed now.
std::optional<fm::FichierPage> telecharger(fm::Telechargement t, std::string& erreur) {
    const char* fin = t == fm::Telechargement::rejeu ? FIN_REJEU : t == fm::Telechargement::image ? FIN_IMAGE : FIN_CHIFFRES;
    fm::FichierPage f;
    f.type = t == fm::Telechargement::rejeu ? "text/plain" : t == fm::Telechargement::image ? "image/png" : "text/csv";
    // Named as the window names its captures: after the run and where it
    // stands, in a step-mode wait the cycle and slot of the wait (the slot
    // only while the tables are there).
    fm::FaitsCourse faits = fm::faits_course();
    if (fm::x_fourmi == nullptr) faits.case_fourmi = 0;
    f.nom = fm::nom_prise(faits, t == fm::Telechargement::rejeu ? ".rep" : t == fm::Telechargement::image ? ".png" : ".csv");
    if (lire_fichier(fin, f.octets)) return f;
    if (fm::x_fourmi == nullptr) {
        erreur = "the run has not begun: nothing to download yet";
        return std::nullopt;
    }
    bool ok = false;
    if (t == fm::Telechargement::rejeu) ok = fm::ecrire_sur(EN_COURS, texte(fm::texte_rejeu(fm::course_terminee(fm::FinBoucle{true, 0}))), erreur);
    else if (t == fm::Telechargement::image) ok = fm::ecrire_sur(EN_COURS, fm::ecrire_png, erreur);
    else ok = ecrire_chiffres_maintenant(erreur);
    if (!ok || !lire_fichier(EN_COURS, f.octets)) return std::nullopt;
    ::unlink(EN_COURS);
    return f;
}

// A replay opened on the page; one of a run on a world of its own cannot be
// shown, since the page reads no picture.
bool verifier_rejeu(const std::string& texte, std::string& erreur) {
    const std::optional<fm::Rejeu> r = fm::lire_rejeu(texte, erreur);
    if (r && r->monde) erreur = "the run it replays had a world of its own, which the page cannot read";
    return r && !r->monde;
}

fm::ReglagesPage reglages(const fm::DemandeAdresse& d) {
    fm::ReglagesPage r;
    if (d.vitesse) r.vitesse = *d.vitesse;
    r.vitesse_adresse = d.vitesse;
    r.cycles = d.cycles;
    r.sous_titres = {{fm::TITRE, "Simulation of an ant colony."},
                     {fm::QUESTION, "Number of ants for this simulation:"},
                     {fm::MESSAGE_REFUS, "Number refused: type a whole number from 1 to 999."}};
    r.telecharger = telecharger;
    r.verifier_rejeu = verifier_rejeu;
    return r;
}

// The outputs of the run's end, written anew by each run.
fm::Options options(const fm::DemandeAdresse& d) {
    fm::Options o;
    o.graine = d.graine;
    o.cycles = d.cycles;
    o.reglages = d.reglages;
    o.enregistrement = FIN_REJEU;
    o.instantane = FIN_IMAGE;
    o.statistiques = FIN_CHIFFRES;
    return o;
}

void effacer_sorties() {
    for (const char* f : {FIN_REJEU, FIN_IMAGE, FIN_CHIFFRES, EN_COURS}) ::unlink(f);
}

}  // namespace

int main() {
    fm::brancher_simulation();
    std::string erreur;
    const std::optional<fm::DemandeAdresse> d = fm::lire_adresse(fm::requete_page(), erreur);
    std::unique_ptr<fm::AffichagePage> page = fm::ouvrir_page(d ? reglages(*d) : fm::ReglagesPage{});
    if (!d) {
        page->adresse_refusee(erreur);
        return 2;
    }
    ::mkdir(DOSSIER, 0755);
    const fm::Options o = options(*d);
    std::optional<fm::Rejeu> rejeu = d->rejeu;
    std::optional<unsigned short> graine = d->graine;
    fm::CoursePage course{d->fourmis, d->touches, d->texte_rejeu};
    for (;;) {
        effacer_sorties();
        page->commencer(course);
        const fm::CadreCourse cadre{&o, rejeu ? &*rejeu : nullptr, page.get(), nullptr, nullptr};
        const fm::FinCourse fin = fm::courir(cadre, graine);
        if (!fin.suite) page->apres_course(fin.statut);
        const fm::DemandePage demande = page->demande();
        const auto derniere = static_cast<unsigned short>(fm::derniere_graine);
        fm::reinitialiser_simulation();
        course = {};
        rejeu.reset();
        if (!demande.texte_rejeu.empty()) {
            rejeu = fm::lire_rejeu(demande.texte_rejeu, erreur);
            course.texte_rejeu = demande.texte_rejeu;
        } else {
            graine = demande.meme_graine ? std::optional<unsigned short>(derniere) : demande.graine;
            course.ligne = demande.ligne;
        }
    }
}
