// The input logic the window and the page share, without a display: a
// backend of the test's own whose waits bring the events it was given, the
// colony's keyboard queue read back.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "display/commun/interaction.hpp"
#include "platform/affichage.hpp"
#include "platform/modele.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

FaitsCourse faits_essai;
FaitsCourse lire_faits() { return faits_essai; }

struct Nouvelle {
    bool meme_graine;
};
// A wait without a deadline with no event left: the rule waits for ever.
struct Epuise {};

class Essai final : public Interaction {
public:
    Essai() : Interaction(200) {}
    using Interaction::commande;
    using Interaction::fin_course;
    using Interaction::livrer;
    using Interaction::lire_ligne;
    using Interaction::attendre_touche;
    using Interaction::fin_saisie;
    using Interaction::cycle_vise;

    // Each wait brings the next of these.
    std::deque<std::vector<Touche>> vagues;
    std::vector<int> propres;  // the backend's own commands, in order
    int panneaux = 0;
    bool quitte = false;  // q ends it, as in the window
    bool marque = false;
    bool tient = true;

    Phase phase() const { return phase_; }
    void phase(Phase p) { phase_ = p; }
    bool pause() const { return pause_; }
    bool confirmation() const { return confirmation_; }
    int vitesse() const { return cadence_.vitesse(); }
    void rejeu() { vers_colonie_ = false; }
    bool vers_colonie() const { return vers_colonie_; }
    std::vector<std::string> dits;  // said on the status line, in order
    int repris = 0;                 // times the backend heard the replay was taken over
    const std::deque<Touche>& recues() const { return recues_; }
    void vider() { recues_.clear(); }
    void recevoir_maintenant(std::vector<Touche> v) {
        for (const Touche& t : v) recues_.push_back(t);
    }

private:
    void recevoir() override {}
    void attendre(Instant limite) override {
        if (vagues.empty()) {
            std::this_thread::sleep_until(limite);
            return;
        }
        vague();
    }
    void attendre_evenement() override {
        if (vagues.empty()) throw Epuise{};
        vague();
    }
    void vague() {
        for (const Touche& t : vagues.front()) recues_.push_back(t);
        vagues.pop_front();
    }
    void presenter() override {}
    void montrer_etat(bool) override {}
    void commande_propre(int code) override { propres.push_back(code); }
    [[noreturn]] void nouvelle_course(bool meme_graine) override { throw Nouvelle{meme_graine}; }
    void basculer_panneau() override { ++panneaux; }
    void basculer_couleurs() override {}
    void dire_modele(const std::string& message) override { dits.push_back(message); }
    void rejeu_repris() override { ++repris; }
    void marquer(bool oui) override { marque = oui; }
    bool tenir_nombre() const override { return tient; }
    bool quitter_permis() const override { return quitte; }
};

Touche k(int code) { return {code, false}; }
Touche tenue(int code) { return {code, true}; }

class Interactions : public Colonie {
protected:
    void SetUp() override {
        Colonie::SetUp();
        avant_ = faits_course;
        faits_essai = {};
        faits_essai.nombre_fourmis = 5;
        faits_course = lire_faits;
        e.phase(Phase::course);
    }
    void TearDown() override {
        faits_course = avant_;
        Colonie::TearDown();
    }
    // What the colony's keyboard queue holds, read out.
    static std::string colonie() {
        std::string s;
        while (touche_en_attente()) s += static_cast<char>(_getch());
        return s;
    }

    Essai e;
    FaitsCourse (*avant_)() = nullptr;
};

// The keys given in one go while the colony runs: what the colony gets, and
// whether the cycles are then held.
TEST_F(Interactions, KeysReachTheColonyByTheRules) {
    struct Cas {
        const char* nom;
        bool pas_a_pas;
        bool repetitions;
        std::vector<Touche> touches;
        std::string colonie;
        bool pause;
    };
    const Cas cas[] = {
        {"characters in order", false, true, {k('a'), k('x'), k('F')}, "axF", false},
        {"held keys when they count", false, true, {k('x'), tenue('x')}, "xx", false},
        {"held keys dropped where they do not count", false, false, {k('x'), tenue('x'), tenue('y')}, "x", false},
        {"Space pauses while running", false, true, {k(' ')}, "", true},
        {"Space with a key waiting is the colony's", false, true, {k('x'), k(' ')}, "x ", false},
        {"Space step by step is the colony's", true, true, {k(' ')}, " ", false},
        {"Space held down does not pause", false, true, {tenue(' ')}, "", false},
        {"a command among keys acts in its place", false, true, {k('x'), k(COMMANDE_PANNEAU), k('y')}, "xy", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        faits_essai.pas_a_pas = c.pas_a_pas;
        // A pause holds the cycles until Space again, the keys meanwhile held.
        if (c.pause) e.vagues = {{k('q')}, {k(' ')}};
        e.recevoir_maintenant(c.touches);
        e.livrer(c.repetitions);
        EXPECT_EQ(colonie(), c.pause ? "q" : c.colonie);
        EXPECT_FALSE(e.pause());
        EXPECT_TRUE(e.vagues.empty());
    }
    EXPECT_EQ(e.panneaux, 1);
}

TEST_F(Interactions, APauseHoldsTheKeysAndGivesThemBackInOrder) {
    // Paused by Space, keys typed and a command served meanwhile, resumed by Space.
    e.vagues = {{k('x'), k(COMMANDE_PANNEAU)}, {k('+'), k('y')}, {k(' ')}};
    e.recevoir_maintenant({k(' ')});
    e.livrer(true);
    EXPECT_FALSE(e.pause());
    EXPECT_EQ(colonie(), "x+y");
    EXPECT_EQ(e.panneaux, 1);
    // + changed the pace on the way, as when running.
    EXPECT_GT(e.vitesse(), 200);
}

TEST_F(Interactions, AReplayTakesNoKeyButPauses) {
    e.rejeu();
    e.vagues = {{k('x')}, {k(' ')}};
    e.recevoir_maintenant({k('a'), k(' ')});
    e.livrer(true);
    EXPECT_EQ(colonie(), "");
    EXPECT_FALSE(e.pause());
}

// The program's side of a takeover, and the model's: what was asked of them.
int reprises = 0;
bool reprise_refusee = false;
bool reprendre_essai(std::string& message) {
    ++reprises;
    message = reprise_refusee ? "refused here" : "taken over here";
    return !reprise_refusee;
}
std::vector<std::string> changements;
std::string changer_essai(std::string_view a) {
    changements.emplace_back(a);
    return {};
}
int un_parametre() { return 1; }
ParametreModele le_parametre(int) { return {"rest", 30, 0, 32767, false, false, "cycles a home ant rests", 30}; }
std::int64_t cycle_essai() { return 41; }

// A replay shown is taken over where it is paused, by a key for the colony
// (which then waits, as any key of a pause) or by a change on the model
// panel; running, a key only says how; its pace keys never take it over.
// The panel while a replay runs sets the next run (ModelePanneau's).
TEST_F(Interactions, APausedReplayIsTakenOverByAKeyOrAChange) {
    services_course.reprendre = reprendre_essai;
    nombre_parametres_modele = un_parametre;
    parametre_modele = le_parametre;
    demander_changement_modele = changer_essai;
    cycle_demande_modele = cycle_essai;
    struct Cas {
        const char* nom;
        bool refusee;
        std::vector<Touche> pendant_la_pause;  // Space pauses before, Space resumes after
        std::string colonie;
        std::vector<std::string> changements;
        std::string dit;  // the last thing said
    };
    const Cas cas[] = {
        {"a key", false, {k('+'), k('x')}, "x", {}, "taken over here"},
        {"a change", false, {k(COMMANDE_MODELE), k(COMMANDE_MODELE_BAS), k(COMMANDE_MODELE_BAS), k(COMMANDE_MODELE_PLUS)},
         "", {"rest=31"}, "replay taken over; rest=31 at the end of cycle 41"},
        {"refused by the program", true, {k('x')}, "", {}, "refused here"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Essai r;
        r.phase(Phase::course);
        r.rejeu();
        reprises = 0;
        reprise_refusee = c.refusee;
        changements.clear();
        // Running, a key does not take it over.
        r.recevoir_maintenant({k('y')});
        r.livrer(true);
        EXPECT_EQ(reprises, 0);
        EXPECT_TRUE(changements.empty());
        ASSERT_FALSE(r.dits.empty());
        EXPECT_EQ(r.dits.front(), "F5 pauses; then a key, a change or a paint takes the replay over");
        r.vagues = {c.pendant_la_pause, {k(' ')}};
        r.recevoir_maintenant({k(' ')});
        r.livrer(true);
        EXPECT_EQ(reprises, 1);
        EXPECT_EQ(r.repris, c.refusee ? 0 : 1);
        EXPECT_EQ(r.vers_colonie(), !c.refusee);
        EXPECT_EQ(colonie(), c.colonie);
        EXPECT_EQ(changements, c.changements);
        EXPECT_EQ(r.dits.back(), c.dit);
    }
    services_course.reprendre = nullptr;
    demander_changement_modele = nullptr;
}

// Held at the end, or run ahead to the last cycle: what a move past the
// furthest cycle says.
TEST_F(Interactions, ACyclePastTheEndIsHeldThereAndSaidWhy) {
    struct Cas {
        const char* nom;
        Phase phase;
        std::int64_t cycle_max, horizon, demande;
        std::optional<std::int64_t> vise;
        std::int64_t avance;
        std::string annonce;
    };
    const Cas cas[] = {
        {"ended at its last cycle", Phase::fin, 300, 300, 400, std::nullopt, -1,
         "cycle 300 is the run's last: it cannot run past it"},
        {"ended by its stop key", Phase::fin, 0, 250, 400, std::nullopt, -1,
         "the run ended at cycle 250: to run past it, go back on the timeline and resume from there"},
        {"running, past its last cycle", Phase::course, 1000, 500, 2000, std::nullopt, 1000,
         "running ahead to cycle 1000, the run's last: it cannot run past it"},
        {"running, before its last cycle", Phase::course, 1000, 500, 700, std::nullopt, 700,
         "running ahead to cycle 700"},
        {"an earlier cycle", Phase::fin, 300, 300, 100, 100, -1, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Essai r;
        r.phase(c.phase);
        faits_essai.cycle = c.horizon;
        faits_essai.cycle_max = c.cycle_max;
        std::int64_t avance = 0;
        std::string annonce;
        EXPECT_EQ(r.cycle_vise(c.demande, c.horizon, avance, annonce), c.vise);
        EXPECT_EQ(avance, c.avance);
        EXPECT_EQ(annonce, c.annonce);
    }
}

// The title names the parameters in force, not only those the run started with.
TEST_F(Interactions, TheTitleNamesTheParametersInForce) {
    faits_essai.parametres_hors_defaut = "rest=10";
    faits_essai.parametres_en_vigueur = "rest=5 exchange=off";
    EXPECT_EQ(e.faits_titre().parametres_hors_defaut, "rest=5 exchange=off");
}

// The question of a new run: n and s leave, any other key goes on with the
// run and never reaches the colony; at the end it starts one at once.
TEST_F(Interactions, TheQuestionOfANewRun) {
    struct Cas {
        int reponse;
        std::optional<bool> meme_graine;
    };
    for (const Cas c : {Cas{'n', false}, Cas{'S', true}, Cas{'z', std::nullopt}}) {
        SCOPED_TRACE(c.reponse);
        e.vagues = {{k(c.reponse), k('w')}};
        e.recevoir_maintenant({k(COMMANDE_QUESTION)});
        std::optional<bool> quittee;
        try {
            e.livrer(true);
        } catch (const Nouvelle& n) {
            quittee = n.meme_graine;
        }
        EXPECT_EQ(quittee, c.meme_graine);
        EXPECT_FALSE(e.confirmation());
        EXPECT_EQ(colonie(), c.meme_graine ? "" : "w");
        e.vagues.clear();
        e.vider();
    }
    e.phase(Phase::fin);
    e.recevoir_maintenant({k(COMMANDE_QUESTION)});
    EXPECT_THROW(e.livrer(true), Nouvelle);
}

TEST_F(Interactions, CommandsOfTheBackendAndThePaceSlider) {
    e.recevoir_maintenant({k(COMMANDE_AIDE), k(COMMANDE_VITESSE - 2), tenue(COMMANDE_BANDE), k(COMMANDE_VITESSE_DEFAUT),
                           k(COMMANDE_VITESSE - (CRANS_VITESSE - 1))});
    e.livrer(true);
    // A command held down acts once, when pressed.
    EXPECT_EQ(e.propres, std::vector<int>{COMMANDE_AIDE});
    EXPECT_EQ(e.vitesse(), 0);
    e.recevoir_maintenant({k(COMMANDE_VITESSE - 2)});
    e.livrer(true);
    EXPECT_EQ(e.vitesse(), ECHELONS_VITESSE[2]);
}

TEST_F(Interactions, LeavingStepModeTypesTwoKeysOnlyStepByStep) {
    e.recevoir_maintenant({k(COMMANDE_SORTIE_PAS)});
    e.livrer(true);
    EXPECT_EQ(colonie(), "");
    faits_essai.pas_a_pas = true;
    e.recevoir_maintenant({k(COMMANDE_SORTIE_PAS)});
    e.livrer(true);
    EXPECT_EQ(colonie(), "rr");
}

// The number typed: commands act on the way, the line ends at Enter, and
// what was typed after it is dropped while the commands after it stay.
TEST_F(Interactions, TheNumberTyped) {
    e.phase(Phase::saisie);
    e.vagues = {{k('2'), k(COMMANDE_PANNEAU)},
                {k('x'), k(TOUCHE_RETOUR_ARRIERE), k('5')},
                {k(TOUCHE_ENTREE), k('7'), k(COMMANDE_AIDE), k('8')}};
    EXPECT_EQ(e.lire_ligne(), std::optional<std::string>("25"));
    EXPECT_EQ(e.panneaux, 1);
    ASSERT_EQ(e.recues().size(), 1u);
    EXPECT_EQ(e.recues().front().code, COMMANDE_AIDE);
    // Held on the screen, keys typed meanwhile are dropped, commands serve.
    e.vagues = {{k('3'), k(COMMANDE_PANNEAU)}};
    const Instant debut = Horloge::now();
    e.fin_saisie();
    EXPECT_GE(Horloge::now() - debut, std::chrono::milliseconds(900));
    EXPECT_EQ(e.propres, std::vector<int>{COMMANDE_AIDE});
    EXPECT_EQ(e.panneaux, 2);
    EXPECT_TRUE(e.recues().empty());
    EXPECT_EQ(colonie(), "");
}

TEST_F(Interactions, AStepModeWaitEndsAtAKeyAndKeepsNoHeldOne) {
    faits_essai.pas_a_pas = true;
    faits_essai.case_fourmi = 3;
    // Nothing, a command, then the key; held down meanwhile, it is not pressed again.
    e.vagues = {{}, {k(COMMANDE_AIDE)}, {k('a')}, {tenue('a'), k('b')}};
    e.attendre_touche();
    EXPECT_FALSE(e.marque);
    EXPECT_EQ(colonie(), "ab");
    EXPECT_EQ(e.propres, std::vector<int>{COMMANDE_AIDE});
    EXPECT_EQ(e.faits_titre().case_attendue, 0);
}

// Ended: n and s start a run, q ends the display where it may, other keys
// do nothing; keys typed before the end are dropped, commands still serve.
TEST_F(Interactions, TheEnd) {
    e.recevoir_maintenant({k('n'), k(COMMANDE_PANNEAU)});
    e.vagues = {{k('x'), k('q')}, {k('s')}};
    try {
        e.fin_course();
        FAIL() << "no new run";
    } catch (const Nouvelle& n) {
        EXPECT_TRUE(n.meme_graine);
    }
    EXPECT_EQ(e.panneaux, 1);
    e.quitte = true;
    e.vagues = {{k('x'), k('q'), k('n')}};
    e.fin_course();
    EXPECT_EQ(colonie(), "");
    EXPECT_EQ(e.faits_titre().phase, Phase::fin);
}

}  // namespace
}  // namespace fm::test
