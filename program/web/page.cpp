// The browser page's program: the runs the page asks for, one after another,
// on the web display: the first as its address gives it, then as its
// controls ask. Each is the desktop's run in its window (program/course/course.cpp),
// with the replay file, the picture and the figures among its outputs, written
// into the page's memory when it ends, to be downloaded.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "display/web/affichage_web.hpp"
#include "display/web/pont_js.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"
#include "program/course/course.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/sorties/instantane.hpp"
#include "program/course/prises.hpp"
#include "program/sorties/releves.hpp"
#include "program/rejeu/rejeu.hpp"
#include "program/course/sorties.hpp"
#include "program/web/adresse.hpp"
#include "simulation/cycle.hpp"
#include "simulation/observateurs.hpp"
#include "simulation/saisie.hpp"
#include "simulation/simulation.hpp"
#include "simulation/statistiques.hpp"

namespace {

// Where a run's outputs go when it ends, and an output made while it runs.
constexpr const char* DOSSIER = "/sorties";
constexpr const char* FIN_REJEU = "/sorties/replay.txt";
constexpr const char* FIN_IMAGE = "/sorties/picture.png";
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

// The figures file, every --stats-every cycles, written as the run goes to
// the page's side (where the browser keeps it, out of the program's memory),
// a part at a time; the rows the program keeps for the panel are thinned as
// the run grows. A run put back at an earlier cycle (the timeline) takes back
// the rows after it: the cycles after it are run again, or another branch.
class FluxChiffres final : public fm::ObservateurCycle {
public:
    void commencer(std::int64_t periode) {
        periode_ = periode;
        dernier_ = 0;
        attente_.clear();
        fm::js::chiffres_effacer();
    }
    void fin_cycle(std::int64_t cycle) override {
        if (cycle <= dernier_) {
            std::erase_if(attente_, [cycle](const fm::Figures& f) { return f.cycle >= cycle; });
            fm::js::chiffres_couper(cycle);
        }
        dernier_ = cycle;
        if (periode_ <= 0 || cycle % periode_ != 0) return;
        attente_.push_back(fm::figures_actuelles());
        if (attente_.size() >= PART) envoyer();
    }
    // What is still here, to the page's side: the rows up to `jusqua` (after
    // it, those of a run put back earlier, which the next cycle takes back).
    void envoyer(std::int64_t jusqua = INT64_MAX) {
        std::size_t n = 0;
        std::string t;
        for (; n < attente_.size() && attente_[n].cycle <= jusqua; ++n) t += fm::ligne_csv(attente_[n]);
        if (n == 0) return;
        fm::js::chiffres_ajouter(t, attente_.front().cycle, attente_[n - 1].cycle);
        attente_.erase(attente_.begin(), attente_.begin() + static_cast<std::ptrdiff_t>(n));
    }

private:
    static constexpr std::size_t PART = 512;
    std::int64_t periode_ = 0, dernier_ = 0;
    std::vector<fm::Figures> attente_;
} flux_chiffres;

// The figures file as the run's end would write it now: the rows sent, and
// the row of this cycle (or, once ended, of the last), which the run then
// goes on without. The page puts them together.
bool chiffres_maintenant(fm::FichierPage& f) {
    flux_chiffres.envoyer(fm::cycle_courant);
    std::optional<fm::Figures> fin;
    if (fm::x_fourmi != nullptr) fin = fm::figures_actuelles();
    else if (!fm::releves.empty()) fin = fm::releves.back();
    if (!fin) return false;
    f.entete = fm::ENTETE_CSV;
    f.octets = fm::ligne_csv(*fin);
    f.fin_cycle = fin->cycle;
    return true;
}

// An output of the run: the one its end wrote, or, while it runs, the one
// its end would write if its window were closed now.
std::optional<fm::FichierPage> telecharger(fm::Telechargement t, std::string& erreur) {
    const char* fin = t == fm::Telechargement::rejeu ? FIN_REJEU : FIN_IMAGE;
    fm::FichierPage f;
    f.type = t == fm::Telechargement::rejeu ? "text/plain" : t == fm::Telechargement::image ? "image/png" : "text/csv";
    // Named as the window names its captures: after the run and where it
    // stands, in a step-mode wait the cycle and slot of the wait (the slot
    // only while the tables are there).
    fm::FaitsCourse faits = fm::faits_course();
    if (fm::x_fourmi == nullptr) faits.case_fourmi = 0;
    f.nom = fm::nom_prise(faits, t == fm::Telechargement::rejeu ? ".rep" : t == fm::Telechargement::image ? ".png" : ".csv");
    if (t == fm::Telechargement::chiffres) {
        if (chiffres_maintenant(f)) return f;
        erreur = "the run has not begun: nothing to download yet";
        return std::nullopt;
    }
    if (lire_fichier(fin, f.octets)) return f;
    if (fm::x_fourmi == nullptr) {
        erreur = "the run has not begun: nothing to download yet";
        return std::nullopt;
    }
    bool ok = false;
    if (t == fm::Telechargement::rejeu) ok = fm::ecrire_sur(EN_COURS, texte(fm::texte_rejeu(fm::course_terminee(fm::FinBoucle{true, 0}))), erreur);
    else ok = fm::ecrire_sur(EN_COURS, fm::ecrire_png, erreur);
    if (!ok || !lire_fichier(EN_COURS, f.octets)) return std::nullopt;
    ::unlink(EN_COURS);
    return f;
}

// A replay opened on the page; one of a run on a world of its own cannot be
// shown, since the page reads no picture.
bool verifier_rejeu(const std::string& texte, std::string& erreur) {
    const std::optional<fm::Rejeu> r = fm::lire_rejeu(texte, erreur);
    if (r && r->somme_monde) erreur = "the run it replays had a world of its own, which the page cannot read";
    return r && !r->somme_monde;
}

// The rules' parameters as the page's part about the colony lists them.
std::vector<fm::ParametreLegende> parametres_legende() {
    std::vector<fm::ParametreLegende> p;
    for (const fm::DescriptionParametre& d : fm::DESCRIPTIONS_PARAMETRES)
        p.push_back({d.nom, fm::texte_valeur(d, d.defaut),
                     d.interrupteur ? "on, off" : std::to_string(d.min) + " ... " + std::to_string(d.max), d.sens});
    return p;
}

fm::ReglagesPage reglages(const fm::DemandeAdresse& d) {
    fm::ReglagesPage r;
    if (d.vitesse) r.vitesse = *d.vitesse;
    r.vitesse_adresse = d.vitesse;
    r.cycles = d.cycles;
    r.en_pause = d.en_pause;
    r.sous_titres = {{fm::TITRE, "Simulation of an ant colony."},
                     {fm::QUESTION, "Number of ants for this simulation:"},
                     {fm::MESSAGE_REFUS, "Number refused: type a whole number from 1 to 999."}};
    r.telecharger = telecharger;
    r.verifier_rejeu = verifier_rejeu;
    r.table_parametres = parametres_legende();
    return r;
}

// The outputs of the run's end, written anew by each run.
fm::Options options(const fm::DemandeAdresse& d) {
    fm::Options o;
    o.graine = d.graine;
    o.cycles = d.cycles;
    o.reglages = d.reglages;
    o.modifications = d.modifications;
    o.enregistrement = FIN_REJEU;
    o.instantane = FIN_IMAGE;
    // The figures go as the run goes (FluxChiffres), not at its end.
    return o;
}

void effacer_sorties() {
    for (const char* f : {FIN_REJEU, FIN_IMAGE, EN_COURS}) ::unlink(f);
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
    fm::Options o = options(*d);
    std::optional<fm::Rejeu> rejeu = d->rejeu;
    std::optional<unsigned short> graine = d->graine;
    fm::CoursePage course{d->fourmis, d->touches, d->texte_rejeu};
    for (;;) {
        effacer_sorties();
        page->commencer(course);
        flux_chiffres.commencer(o.periode_statistiques);
        fm::ajouter_observateur(flux_chiffres);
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
            // The parameters the model panel set for it, in place of the
            // address's (each checked by the panel's bounds, as --set would).
            if (demande.reglages_donnes) {
                std::vector<fm::Reglage> reglages;
                for (const std::string& r : demande.reglages)
                    if (!fm::ajouter_reglage(r, reglages, erreur)) fm::js::message(erreur);
                o.reglages = std::move(reglages);
            }
        }
    }
}
