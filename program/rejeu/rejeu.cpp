/*
 * Turns a run into the lines of a replay text and reads such a text back into a Rejeu. texte_rejeu
 * builds the lines and closes them with a CRC-32 of what it wrote. lire_rejeu passes one Lecture,
 * which holds the place in the text, the line number and the error message, through a chain of
 * readers that must run in file order: the slots are bounded by the number of ants, and the keys
 * are held against the end of the run. A printable key in hex, capital hex digits and a parameter
 * set to its default are refused, since the writer makes none of them.
 */
#include "program/rejeu/rejeu.hpp"

#include <csignal>

#include <array>
#include <algorithm>
#include <cstdio>

#include "program/ecriture/decimal.hpp"
#include "simulation/cycle.hpp"

namespace fm {

namespace {

// The version follows the trailing blank directly: "fourmiliere-replay 1" splits into this prefix
// and "1".
constexpr std::string_view ENTETE = "fourmiliere-replay ";
constexpr int VERSION_REJEU = 1;

// CRC-32 through a table built on the first call and kept. The register starts at all ones and is
// inverted at the end, so empty input gives 0. The file's check and the world's check both come
// from here: another result for the same bytes would make existing replay files fail.
std::uint32_t crc32(std::string_view octets) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Bits leave at the low end, so the polynomial is in its reflected form, folded in
            // when the bit shifted out is 1. For i = 1 the first step gives 0xEDB88320; for i = 2
            // it gives plain 1.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char o : octets) c = table[(c ^ o) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Zeros pad the number to eight digits: 26 gives "0000001a". entier_hex8 insists on that width,
// and lire_controle compares the text as it stands. The ninth character is the closing zero.
std::string hex8(std::uint32_t v) {
    char t[9];
    std::snprintf(t, sizeof t, "%08x", v);
    return t;
}

// A key as it is written: a printable character itself (not the blank, which
// an editor could drop at the end of a line), any other byte as \xHH.
std::string ecrire_touche(char touche) {
    // Where char is signed, a byte such as 0xE9 would reach snprintf as a negative int and be cut
    // to \xff. As an unsigned char it gives \xe9.
    const auto c = static_cast<unsigned char>(touche);
    if (c > 0x20 && c < 0x7F) return std::string(1, touche);
    char t[5];
    std::snprintf(t, sizeof t, "\\x%02x", c);
    return t;
}

// "C:S" with C in 1 ... CYCLE_MAX and S in 1 ... cases_max, written as the
// writer writes numbers.
bool position(std::string_view s, std::int64_t cases_max, std::int64_t& cycle, std::int64_t& case_fourmi) {
    const std::size_t deux_points = s.find(':');
    if (deux_points == std::string_view::npos) return false;
    const auto c = entier_decimal_ecrit(s.substr(0, deux_points), 1, CYCLE_MAX);
    const auto k = entier_decimal_ecrit(s.substr(deux_points + 1), 1, cases_max);
    // The outputs are set only when both halves hold, so a refused position leaves the caller's
    // values as they were.
    if (!c || !k) return false;
    cycle = *c;
    case_fourmi = *k;
    return true;
}

// Capitals give -1 like any other character, because the writer's hex digits are lower case.
int valeur_hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Eight lower-case hex digits, as hex8 writes them.
std::optional<std::uint32_t> entier_hex8(std::string_view s) {
    if (s.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    for (const char c : s) {
        const int h = valeur_hex(c);
        if (h < 0) return std::nullopt;
        // The digits so far move up four bits to make room for the next: "0000001a" reaches 1,
        // then 1 * 16 + 10 = 26. Eight digits fill the 32 bits exactly, so no digit is shifted
        // out.
        v = v << 4 | static_cast<std::uint32_t>(h);
    }
    return v;
}

// The length tells the two forms apart, so a backslash alone is the backslash key and not the
// start of an escape.
std::optional<char> lire_touche(std::string_view s) {
    if (s.size() == 1 && static_cast<unsigned char>(s[0]) > 0x20 && static_cast<unsigned char>(s[0]) < 0x7F)
        return s[0];
    if (s.size() == 4 && s[0] == '\\' && s[1] == 'x' && valeur_hex(s[2]) >= 0 && valeur_hex(s[3]) >= 0) {
        const char c = static_cast<char>(valeur_hex(s[2]) * 16 + valeur_hex(s[3]));
        // Writing the key again and comparing leaves one spelling for each: \x61 stands for a,
        // which is written a, so it is refused, while \x0d comes back unchanged and passes.
        if (ecrire_touche(c) == s) return c;  // a printable key is written as itself
    }
    return std::nullopt;
}

// The lines of a replay file read one at a time, and the refusals, which say
// where.
struct Lecture {
    // The text is viewed, not copied, and ligne and the values from apres point into it, so it
    // must outlive the reader. Messages go straight into the caller's string.
    Lecture(std::string_view t, std::string& e) : texte(t), erreur(e) {}

    std::string_view texte;
    std::string& erreur;
    std::size_t debut = 0;  // of the line being read
    int numero = 0;
    std::string_view ligne;
    bool rendue = false;  // the line read is to be read again

    // The next line, without its end; false at the end of the text.
    bool suivante() {
        // The line handed back is still in ligne and already counted in numero and debut, so
        // nothing moves. The flag holds for one call.
        if (rendue) {
            rendue = false;
            return true;
        }
        // A text whose last line has its end leaves debut equal to the size here; one cut short
        // leaves it at the size plus one, and both stop the reading.
        if (debut >= texte.size()) return false;
        const std::size_t fin = texte.find('\n', debut);
        if (fin == std::string_view::npos) {
            ligne = texte.substr(debut);
            debut = texte.size() + 1;  // no line end: seen by refus
        } else {
            ligne = texte.substr(debut, fin - debut);
            // From here debut is the start of the line after ligne. lire_controle relies on this
            // to know where the checked text stops.
            debut = fin + 1;
        }
        ++numero;
        return true;
    }
    // The line does not say what it should; false.
    bool refus(const std::string& pourquoi) {
        // A last line without its end is a file cut short, whatever it holds.
        if (debut > texte.size() && numero > 0)
            erreur = "the file is cut short: its last line, line " + std::to_string(numero) + ", has no end";
        else
            erreur = numero > 0 ? "line " + std::to_string(numero) + ": " + pourquoi : pourquoi;
        // The fixed false lets a reader refuse and leave in one statement, return l.refus(...).
        return false;
    }
    // The text ends where `attendu` should follow; false.
    bool coupe(const char* attendu) {
        erreur = "the file is cut short: it ends after line " + std::to_string(numero) + ", where " +
                 attendu + " should follow";
        return false;
    }
    // The value after `mot` and a blank, or nothing when the line is not of that kind.
    std::optional<std::string_view> apres(std::string_view mot) const {
        // The length is tested first, so that a character does stand at ligne[mot.size()]. Asking
        // for a blank there keeps "seeds 7" from passing as seed. A line "seed " passes with an
        // empty value, which the caller has to judge.
        if (ligne.size() <= mot.size() || ligne.substr(0, mot.size()) != mot || ligne[mot.size()] != ' ')
            return std::nullopt;
        return ligne.substr(mot.size() + 1);
    }
};

bool lire_entete(Lecture& l) {
    // substr stops at the end of a shorter line, so a short or empty first line simply differs
    // from the prefix. The message is set directly, without a line number, since the text is no
    // replay at all.
    if (!l.suivante() || l.ligne.substr(0, ENTETE.size()) != ENTETE) {
        l.erreur = "not a replay file (it does not begin with \"fourmiliere-replay\")";
        return false;
    }
    // The version is compared as text, so "01" is not version 1.
    if (l.ligne.substr(ENTETE.size()) != std::to_string(VERSION_REJEU))
        return l.refus("a replay of version '" + std::string(l.ligne.substr(ENTETE.size())) +
                       "', which this program does not know (it reads version " +
                       std::to_string(VERSION_REJEU) + ")");
    return true;
}

// The seed and the number of ants.
bool lire_course(Lecture& l, Rejeu& r) {
    if (!l.suivante()) return l.coupe("the seed");
    const auto graine = l.apres("seed");
    if (!graine) return l.refus("the seed is expected here (seed N)");
    const auto g = entier_decimal_ecrit(*graine, 0, 65535);
    if (!g) return l.refus("the seed must be a whole number from 0 to 65535");
    r.graine = static_cast<unsigned short>(*g);

    if (!l.suivante()) return l.coupe("the number of ants");
    const auto fourmis = l.apres("ants");
    if (!fourmis) return l.refus("the number of ants is expected here (ants N)");
    const auto n = entier_decimal_ecrit(*fourmis, 1, 999);
    if (!n) return l.refus("the number of ants must be a whole number from 1 to 999");
    // The slots of the keys and of the end are checked against this number, so it has to be set
    // before lire_touches and lire_fin run.
    r.fourmis = static_cast<int>(*n);
    return true;
}

// The parameters that differ from their defaults and the world, each line
// as texte_rejeu writes it; the first other line is left for lire_touches.
bool lire_modele(Lecture& l, Rejeu& r) {
    std::size_t suivant = 0;  // the place in the table a parameter may take
    for (;;) {
        if (!l.suivante()) return l.coupe("a key or the end of the run");
        const auto reglage = l.apres("set");
        if (!reglage) break;
        const std::size_t blanc = reglage->find(' ');
        const std::string nom(reglage->substr(0, blanc));
        const DescriptionParametre* d = parametre_nomme(nom);
        if (d == nullptr) return l.refus("unknown parameter '" + nom + "' (set NAME VALUE)");
        const auto rang = static_cast<std::size_t>(d - DESCRIPTIONS_PARAMETRES);
        // Places in the table must rise strictly, which refuses a repeat and a wrong order with
        // one test. After the parameter at place 3, suivant is 4: place 3 again or place 1 is
        // refused, place 6 is accepted and makes suivant 7.
        if (rang < suivant)
            return l.refus("set " + nom + " is out of place: the parameters come once each, in the order of "
                           "fourmiliere parameters");
        suivant = rang + 1;
        std::int16_t v = 0;
        // An empty text means the value was taken into v; otherwise it is the reason to show.
        // Without a blank there is no value to read, and blanc + 1 would wrap round to 0, so that
        // case is answered first.
        const std::string refus =
            blanc == std::string_view::npos ? nom + " needs a value" : lire_valeur(*d, reglage->substr(blanc + 1), v);
        if (!refus.empty()) return l.refus(refus);
        if (v == d->defaut) return l.refus(nom + " is at its default: a replay names only the parameters that differ");
        r.parametres_depart.*d->champ = v;
    }
    if (const auto texte_somme = l.apres("world")) {
        const auto somme = entier_hex8(*texte_somme);
        if (!somme) return l.refus("a world is written world and the 8 hex digits of its check");
        r.somme_monde = *somme;
        if (!l.suivante()) return l.coupe("a key or the end of the run");
    }
    // With or without a world line, ligne now holds a line that belongs to the next reader.
    // lire_touches begins by calling suivante, which would step over it without this flag.
    l.rendue = true;
    return true;
}

// A number as texte_rejeu writes it, with a minus sign for X and Y.
std::optional<std::int64_t> nombre_ecrit(std::string_view s, std::int64_t lo, std::int64_t hi) {
    if (!s.empty() && s[0] == '-') {
        // The digits after the sign are read as a positive number and then negated: with lo =
        // -32768, "-32768" is read within 1 to 32768. Starting at 1 refuses "-0", and lo = 0
        // leaves an empty range, so a width or height takes no minus sign.
        const auto v = entier_decimal_ecrit(s.substr(1), 1, -lo);
        return v ? std::optional<std::int64_t>(-*v) : std::nullopt;
    }
    // Without a sign the number cannot be below 0, so a negative lo is raised to 0.
    return entier_decimal_ecrit(s, std::max<std::int64_t>(lo, 0), hi);
}

// The words of a line after its first, split at single blanks.
std::vector<std::string_view> mots(std::string_view s) {
    // Two blanks in a row give an empty word and an empty text gives one empty word, so the result
    // has at least one entry, and a doubled blank shows as a wrong count of words.
    std::vector<std::string_view> m;
    for (;;) {
        const std::size_t blanc = s.find(' ');
        m.push_back(s.substr(0, blanc));
        if (blanc == std::string_view::npos) return m;
        s.remove_prefix(blanc + 1);
    }
}

// "change C NAME VALUE" or "paint C X Y W H COLOUR", after its first word.
bool lire_modification(Lecture& l, std::string_view reste, bool changement, Modification& m) {
    const std::vector<std::string_view> m_ = mots(reste);
    const char* forme = changement ? "a change is written change C NAME VALUE, C a cycle from 0"
                                   : "a paint is written paint C X Y W H COLOUR, C a cycle from 0";
    // The exact count guards every index into m_ below, and refuses extra words as well as absent
    // ones.
    if (m_.size() != (changement ? 3u : 6u)) return l.refus(forme);
    const auto c = entier_decimal_ecrit(m_[0], 0, CYCLE_MAX);
    if (!c) return l.refus(forme);
    m.cycle = *c;
    if (changement) {
        const std::string nom(m_[1]);
        m.parametre = parametre_nomme(nom);
        if (m.parametre == nullptr) return l.refus("unknown parameter '" + nom + "' (change C NAME VALUE)");
        // A value can be well formed and still belong to a parameter that may not change during a
        // run, so refus_changement is asked once the value has been read. An empty text from both
        // means the change stands.
        std::string refus = lire_valeur(*m.parametre, m_[2], m.valeur);
        if (refus.empty()) refus = refus_changement(*m.parametre);
        return refus.empty() || l.refus(refus);
    }
    // For "paint 3 10 20 5 5 4" the words after the cycle fill v with 10, 20, 5, 5 and 4: the
    // corner, the width and height, then the colour. All five are read before one is used, so that
    // a single message covers them.
    std::optional<std::int64_t> v[5];
    for (int k = 0; k < 4; ++k)
        v[k] = k < 2 ? nombre_ecrit(m_[1 + k], COORDONNEE_MIN, COORDONNEE_MAX) : nombre_ecrit(m_[1 + k], 0, COTE_MAX);
    v[4] = entier_decimal_ecrit(m_[5], 0, 14);
    for (const auto& n : v)
        if (!n) return l.refus("a paint is X and Y from -32768 to 32767, W and H from 0 to 32767, a colour from 0 to 14");
    m.x = static_cast<std::int32_t>(*v[0]);
    m.y = static_cast<std::int32_t>(*v[1]);
    m.largeur = static_cast<std::int32_t>(*v[2]);
    m.hauteur = static_cast<std::int32_t>(*v[3]);
    m.couleur = static_cast<std::uint8_t>(*v[4]);
    return true;
}

// The keys and the edits, up to the first line that is neither (left for
// lire_fin).
bool lire_touches(Lecture& l, Rejeu& r) {
    for (;;) {
        if (!l.suivante()) return l.coupe("a key or the end of the run");
        const auto changement = l.apres("change");
        const auto peinture = changement ? std::nullopt : l.apres("paint");
        if (changement || peinture) {
            Modification m;
            if (!lire_modification(l, changement ? *changement : *peinture, changement.has_value(), m)) return false;
            // Edits are compared with edits only. Equal cycles pass, because several edits may act
            // at the end of the same cycle, and they keep the order of the file.
            if (!r.modifications.empty() && m.cycle < r.modifications.back().cycle)
                return l.refus("this edit comes before the one above it: changes and paints are in the order they act");
            r.modifications.push_back(m);
            continue;
        }
        const auto touche = l.apres("key");
        // The line stays in ligne and rendue is not set: lire_fin works on it without calling
        // suivante.
        if (!touche) return true;
        // C:S:K, K being all that follows the second colon.
        const std::size_t premier = touche->find(':');
        // Searching for the second colon, not the last, lets the colon itself be a key: "3:5::" is
        // the key ':' at slot 5 of cycle 3.
        const std::size_t second = premier == std::string_view::npos ? premier : touche->find(':', premier + 1);
        if (second == std::string_view::npos) return l.refus("a key is written cycle:slot:key");
        ToucheScript k{};
        // One slot more than there are ants is allowed, for a key that came after the last poll of
        // its cycle; position_touche makes such slots.
        if (!position(touche->substr(0, second), r.fourmis + 1, k.cycle, k.case_fourmi))
            return l.refus("a key needs a cycle from 1 and a slot from 1 to the number of ants + 1 (" +
                           std::to_string(r.fourmis + 1) + ")");
        const auto c = lire_touche(touche->substr(second + 1));
        if (!c) return l.refus("a key is one printable character, or \\x and two hex digits for any other");
        k.touche = *c;
        if (!r.touches.empty()) {
            const ToucheScript& avant = r.touches.back();
            // Only a step back is refused. Several keys may share a cycle and slot, and they keep
            // the order of the file.
            if (k.cycle < avant.cycle || (k.cycle == avant.cycle && k.case_fourmi < avant.case_fourmi))
                return l.refus("this key comes before the one above it: keys are in cycle:slot order");
        }
        r.touches.push_back(k);
    }
}

// The line "end HOW C", already read.
bool lire_fin(Lecture& l, Rejeu& r) {
    const auto fin = l.apres("end");
    if (!fin) return l.refus("a key or the end of the run is expected here (key C:S:K, end HOW C)");
    const std::size_t blanc = fin->find(' ');
    const std::string_view comment = fin->substr(0, blanc);
    // Without a blank, quand is empty and is refused further down as a position or a number.
    std::string_view quand = blanc == std::string_view::npos ? std::string_view() : fin->substr(blanc + 1);
    if (comment == "stop") r.fin = FinRejeu::arret;
    else if (comment == "cycles") r.fin = FinRejeu::cycles;
    else if (comment == "closed") r.fin = FinRejeu::fermeture;
    else if (comment == "signal") r.fin = FinRejeu::signal;
    else if (comment == "script") r.fin = FinRejeu::script;
    else if (comment == "lost") r.fin = FinRejeu::perdue;
    else return l.refus("the run ends by stop, cycles or closed (or signal, script, lost)");
    // "end signal 15 40:3 wait" comes here with quand = "15 40:3 wait". The number is taken off
    // first, leaving "40:3 wait", then the suffix, leaving "40:3", which position reads as cycle
    // 40, slot 3.
    if (r.fin == FinRejeu::signal) {
        const std::size_t b = quand.find(' ');
        const auto n = entier_decimal_ecrit(quand.substr(0, b), 1, 64);
        // Only those the program hears and records (see signaux.cpp).
        const bool enregistre = n && (*n == SIGHUP || *n == SIGINT || *n == SIGPIPE || *n == SIGTERM);
        if (!enregistre || b == std::string_view::npos)
            return l.refus("a signal is written signal N C, N one of " + std::to_string(SIGHUP) + ", " +
                           std::to_string(SIGINT) + ", " + std::to_string(SIGPIPE) + ", " + std::to_string(SIGTERM) +
                           " (the signals a run records)");
        r.signal = static_cast<int>(*n);
        quand.remove_prefix(b + 1);
    }
    if (r.fin == FinRejeu::signal || r.fin == FinRejeu::perdue) {
        constexpr std::string_view ATTENTE = " wait";
        if (quand.size() > ATTENTE.size() && quand.substr(quand.size() - ATTENTE.size()) == ATTENTE) {
            r.attente = true;
            quand.remove_suffix(ATTENTE.size());
        }
    }
    // A script end must have a slot, so it is sent to position even without a colon, to be refused
    // there. A stop or a cycle count with a colon goes the other way and fails as a whole number.
    const bool a_case = r.fin == FinRejeu::script || quand.find(':') != std::string_view::npos;
    if (a_case && r.fin != FinRejeu::arret && r.fin != FinRejeu::cycles) {
        std::int64_t k = 0;
        // The bound is the number of ants, without the extra slot that keys may have, because a
        // run ends at the slot of an ant.
        if (!position(quand, r.fourmis, r.cycle, k))
            return l.refus(std::string(r.fin == FinRejeu::fermeture ? "a window closed in step mode is written closed"
                                       : r.fin == FinRejeu::script  ? "a key script run out is written script"
                                       : r.fin == FinRejeu::perdue  ? "a display lost is written lost"
                                                                    : "a signal at a slot is written signal N") +
                           " C:S, S from 1 to the number of ants");
        r.case_fourmi = static_cast<int>(k);
    } else if (r.attente) {
        // The suffix was there but no slot: "signal 15 40 wait" names a wait without saying whose.
        return l.refus("an end at a step-mode wait is written C:S wait");
    } else {
        const auto c = entier_decimal_ecrit(quand, 1, CYCLE_MAX);
        if (!c) return l.refus("the last cycle must be a whole number from 1");
        r.cycle = *c;
    }
    return true;
}

// The keys agree with the end: none after it, and a stop key for a run that
// ended by one.
bool touches_dans_la_course(Lecture& l, const Rejeu& r) {
    // A key of the last cycle comes at the latest before the poll that
    // follows the last one made: the slot after a wait, the slot itself for
    // a signal before its poll.
    const bool avant_poll = (r.fin == FinRejeu::signal || r.fin == FinRejeu::perdue) && !r.attente;
    // Slot 0 means the last cycle was completed, so any of its slots may have a key. For a window
    // closed at 3:5 the limit is 6: key 3:6 is accepted and 3:7 refused. For a signal just before
    // the poll of slot 5 the limit is 5.
    const std::int64_t case_max = r.case_fourmi == 0 ? INT64_MAX : r.case_fourmi + (avant_poll ? 0 : 1);
    for (const ToucheScript& k : r.touches) {
        // The end line is the last one read, so a refusal here carries its number; the message
        // therefore names the key itself.
        const bool apres_fin = k.cycle > r.cycle || (k.cycle == r.cycle && k.case_fourmi > case_max);
        if (apres_fin)
            return l.refus("key " + std::to_string(k.cycle) + ":" + std::to_string(k.case_fourmi) +
                           " comes after the end of the run");
    }
    for (const Modification& m : r.modifications)
        if (m.cycle > r.cycle)
            return l.refus("an edit of cycle " + std::to_string(m.cycle) + " comes after the end of the run");
    if (r.fin == FinRejeu::arret) {
        bool arret = false;
        for (const ToucheScript& k : r.touches) arret = arret || k.touche == 'f' || k.touche == 'F';
        if (!arret) return l.refus("the run ended by its stop key, but no key is F or f");
    }
    return true;
}

// The last line: the check of all the lines above, and nothing after it.
bool lire_controle(Lecture& l) {
    // This must be taken before suivante moves debut: it is the end of the "end" line, line end
    // included, and so the length of the text that the check covers.
    const std::size_t fin_donnees = l.debut;
    if (!l.suivante()) return l.coupe("the check");
    const auto controle = l.apres("check");
    if (!controle) return l.refus("the check is expected here (check and 8 hex digits)");
    // A matching check without its line end is still refused, so a file that lost even its last
    // byte does not pass.
    if (l.debut > l.texte.size()) {
        l.erreur = "the file is cut short: its last line has no end";
        return false;
    }
    if (l.debut != l.texte.size()) {
        // The line that should not be there has not been read, so it is counted by hand for the
        // message to point at it.
        ++l.numero;
        return l.refus("nothing may follow the check");
    }
    // The sum is compared in its written form, which also refuses capital digits or a shorter
    // number.
    if (*controle != hex8(crc32(l.texte.substr(0, fin_donnees))))
        return l.refus("the check does not match the lines above: the file was changed or damaged");
    return true;
}

}  // namespace

// The codes are summed as raw bytes in the order they are held. Zero is a possible sum, so the
// absence of a world is told by the empty optional and not by a value.
std::uint32_t somme_monde(const std::vector<std::uint8_t>& codes) {
    return crc32(std::string_view(reinterpret_cast<const char*>(codes.data()), codes.size()));
}

std::string texte_rejeu(const Rejeu& r) {
    std::string t = std::string(ENTETE) + std::to_string(VERSION_REJEU) + "\n";
    t += "seed " + std::to_string(r.graine) + "\n";
    t += "ants " + std::to_string(r.fourmis) + "\n";
    // A run with default parameters gets no set lines. Following the table gives the rising order
    // that lire_modele demands.
    for (const DescriptionParametre& d : DESCRIPTIONS_PARAMETRES)
        if (r.parametres_depart.*d.champ != d.defaut)
            t += "set " + std::string(d.nom) + " " + texte_valeur(d, r.parametres_depart.*d.champ) + "\n";
    if (r.somme_monde) t += "world " + hex8(*r.somme_monde) + "\n";
    // The edits of a cycle after its keys: they act at its end.
    auto m = r.modifications.begin();
    // Writes the pending edits of the cycles before `cycle` and moves m past them, so each is
    // written once. Both lists must be in order. With an edit of cycle 3 and keys at 3:5, 3:6 and
    // 4:1, the edit is held back until the key of cycle 4 and lands after 3:6. Edits of cycle 0
    // come out before the first key.
    auto jusqua = [&](std::int64_t cycle) {
        for (; m != r.modifications.end() && m->cycle < cycle; ++m) {
            t += (m->peinture() ? "paint " : "change ") + std::to_string(m->cycle) + " ";
            if (m->peinture())
                t += std::to_string(m->x) + " " + std::to_string(m->y) + " " + std::to_string(m->largeur) + " " +
                     std::to_string(m->hauteur) + " " + std::to_string(m->couleur) + "\n";
            else
                t += std::string(m->parametre->nom) + " " + texte_valeur(*m->parametre, m->valeur) + "\n";
        }
    };
    for (const ToucheScript& k : r.touches) {
        jusqua(k.cycle);
        t += "key " + std::to_string(k.cycle) + ":" + std::to_string(k.case_fourmi) + ":" +
             ecrire_touche(k.touche) + "\n";
    }
    // Writes the edits left over: those of the last key's cycle and later, or the whole list when
    // there are no keys.
    jusqua(INT64_MAX);
    t += "end ";
    switch (r.fin) {
        case FinRejeu::arret: t += "stop "; break;
        case FinRejeu::cycles: t += "cycles "; break;
        case FinRejeu::fermeture: t += "closed "; break;
        case FinRejeu::signal: t += "signal " + std::to_string(r.signal) + " "; break;
        case FinRejeu::script: t += "script "; break;
        case FinRejeu::perdue: t += "lost "; break;
    }
    t += std::to_string(r.cycle);
    const bool a_case = r.fin == FinRejeu::fermeture || r.fin == FinRejeu::signal || r.fin == FinRejeu::script ||
                        r.fin == FinRejeu::perdue;
    // A stop or a cycle count is written without a slot even if case_fourmi is set, since lire_fin
    // would refuse one there. Slot 0 is left out as well: it means the end of the cycle.
    if (a_case && r.case_fourmi > 0) t += ":" + std::to_string(r.case_fourmi);
    if ((r.fin == FinRejeu::signal || r.fin == FinRejeu::perdue) && r.attente && r.case_fourmi > 0) t += " wait";
    t += "\n";
    // The sum covers the text up to the line end of the "end" line, the same stretch lire_controle
    // takes, and not the check line itself.
    return t + "check " + hex8(crc32(t)) + "\n";
}

// The chain stops at the first reader that fails, so erreur keeps that one message and the
// half-filled run is dropped. The check comes last: damage that breaks a line is reported with its
// place, and the check catches damage that still reads well.
std::optional<Rejeu> lire_rejeu(std::string_view texte, std::string& erreur) {
    Lecture l(texte, erreur);
    Rejeu r;
    if (lire_entete(l) && lire_course(l, r) && lire_modele(l, r) && lire_touches(l, r) && lire_fin(l, r) &&
        touches_dans_la_course(l, r) && lire_controle(l))
        return r;
    return std::nullopt;
}

ToucheScript position_touche(std::uint64_t poll, int code, int fourmis, std::int64_t dernier_cycle) {
    const PositionPoll p = position_poll(poll, fourmis);
    ToucheScript t{p.cycle, p.case_fourmi, static_cast<char>(code)};
    // With 25 ants and a last cycle of 40, a key placed at 41:1 waited for a poll that was not
    // made, so it becomes 40:26, a slot lire_touches accepts. A key at slot 1 of a cycle within
    // the run keeps its place. The test for a cycle above 1 keeps the result from falling to cycle
    // 0, which a replay file refuses for a key.
    if (t.cycle > dernier_cycle && t.case_fourmi == 1 && t.cycle > 1) {
        --t.cycle;
        t.case_fourmi = fourmis + 1;
    }
    return t;
}

}  // namespace fm
